#pragma once
// The password of a member's stored-value card. The card keeps only a salted
// hash of it ("pbkdf2-sha256$<rounds>$<salt hex>$<hash hex>" in Member.Pwd),
// never the password itself; an empty text means the card has none.
#include <QByteArray>
#include <QString>

// The stored form of a password, with a fresh random salt. An empty password
// gives the empty text (a card without a password).
QString HashCardPin(const QString& pin);
// The same with the caller's salt and number of rounds (for fixed rows).
QString HashCardPinWith(const QString& pin, const QByteArray& salt, int rounds);

// True when typed is the password whose stored form is stored (exact, letter
// case counts). A stored text that is not of the hash form never matches.
bool CardPinMatches(const QString& stored, const QString& typed);
