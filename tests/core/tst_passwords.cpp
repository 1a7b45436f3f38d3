// The stored-password transform on texts beyond code page 936, and the check
// of a typed password against a stored value.
#include "core/Passwords.h"
#include "platform/runtime/Gbk.h"
#include <QTest>

// The tests compare decoded text, lengths and the letters used, not whole encoded strings, since
// one plain text can have several stored forms.
class TstPasswords : public QObject {
    Q_OBJECT

private slots:
    // Every text reads back whole, whatever code page 936 holds of it.
    void fullTextReadsBack_data()
    {
        QTest::addColumn<QString>("plain");
        // ä and ö have no code in code page 936, so this text cannot be kept as plain bytes of
        // that page.
        QTest::newRow("umlauts") << QStringLiteral("pässwörd");
        QTest::newRow("a question mark of its own") << QStringLiteral("p?ss");
        QTest::newRow("chinese and cyrillic") << QStringLiteral("密码Пароль");
        QTest::newRow("outside the basic plane") << (QStringLiteral("x") + QString::fromUcs4(U"\U0001F511") + QStringLiteral("中"));
        // Half a surrogate pair is not a valid character, yet QString can hold it, and it must
        // come back unchanged too.
        QTest::newRow("a lone surrogate") << (QStringLiteral("a") + QChar(0xD83D) + QStringLiteral("b"));
        // U+10FFFF is the upper end of Unicode and must still work; typedAgainstStored_data() has
        // a row just for values beyond it, which are refused.
        QTest::newRow("the last code point") << QString::fromUcs4(U"\U0010FFFF");
        QTest::newRow("private use of code page 936") << QString(QChar(0xE000));
    }
    void fullTextReadsBack()
    {
        QFETCH(QString, plain);
        const QString stored = EncodePwd(plain);
        QVERIFY(!stored.isEmpty());
        QCOMPARE(DecodePwd(stored), plain);
        QVERIFY(PwdMatches(stored, plain));
        // Even for an emoji the stored text consists of plain letters and digits.
        for (const QChar ch : stored)
            QVERIFY(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyz").contains(ch));
        // The letters at odd positions carry the salt and stay within the first 38, also for
        // characters outside code page 936.
        for (int i = 1; i < stored.size(); i += 2)
            QVERIFY(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ab").contains(stored[i]));
    }

    // The characters code page 936 lacks are no longer "?": the
    // look-alike with question marks is another password.
    void lostCharactersDoNotMatch()
    {
        const QString stored = EncodePwd(QStringLiteral("pässwörd"));
        QVERIFY(!PwdMatches(stored, QStringLiteral("p?ssw?rd")));
        // The reverse case: a password with real question marks must not accept the umlauts
        // either.
        QVERIFY(!PwdMatches(EncodePwd(QStringLiteral("p?ssw?rd")), QStringLiteral("pässwörd")));
        QVERIFY(DecodePwd(stored) != QStringLiteral("p?ssw?rd"));
    }

    // Text that code page 936 holds keeps its stored form: two letters a byte.
    void codePage936TextKeepsItsForm()
    {
        for (const QString& plain : {QStringLiteral("Admin中文123"), QString(QChar(0x20AC)), QStringLiteral("?")}) {
            const QString stored = EncodePwd(plain);
            // Gives 24 letters for the 12 bytes of the first text, and 2 each for the euro sign
            // and the question mark.
            QCOMPARE(stored.size(), int(rt::ToGbk(plain).size()) * 2);
            QCOMPARE(DecodePwd(stored), plain);
        }
    }

    void typedAgainstStored_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("match");
        QTest::newRow("empty for empty") << QString() << QString() << true;
        // Blanks typed around a password are dropped, so two blanks count as an empty entry.
        QTest::newRow("empty stored, blanks typed") << QString() << QStringLiteral("  ") << true;
        QTest::newRow("empty stored, a password typed") << QString() << QStringLiteral("x") << false;
        QTest::newRow("right") << EncodePwd(QStringLiteral("secret")) << QStringLiteral("secret") << true;
        QTest::newRow("case counts") << EncodePwd(QStringLiteral("secret")) << QStringLiteral("Secret") << false;
        QTest::newRow("blanks typed around") << EncodePwd(QStringLiteral("secret")) << QStringLiteral(" secret\t") << true;
        // The decoded password is trimmed as well, not just the typed one.
        QTest::newRow("blank and tab stored around") << EncodePwd(QStringLiteral(" secret\t")) << QStringLiteral("secret") << true;
        // Blanks after the encoded letters are no part of the code. Left in, they would make 12
        // letters into 15 characters and an odd length.
        QTest::newRow("stored padded by its field") << (EncodePwd(QStringLiteral("secret")) + QStringLiteral("   ")) << QStringLiteral("secret") << true;
        QTest::newRow("blank inside counts") << EncodePwd(QStringLiteral("se cret")) << QStringLiteral("secret") << false;
        // Values the encoder never writes decode to nothing and match nothing.
        QTest::newRow("value above 255") << QStringLiteral("zz") << QString() << false;
        // In this and most of the malformed rows the typed text is empty on purpose. DecodePwd
        // returns an empty text for such values, so a plain comparison would accept an empty
        // password.
        QTest::newRow("punctuation") << QStringLiteral("secret!") << QString() << false;
        QTest::newRow("plain letters") << QStringLiteral("secret") << QStringLiteral("secret") << false;
        // A stored value of blanks alone is malformed and differs from an empty one, which does
        // accept an empty entry.
        QTest::newRow("a single blank") << QStringLiteral(" ") << QString() << false;
        QTest::newRow("blanks and a tab") << QStringLiteral(" \t ") << QString() << false;
        QTest::newRow("chinese text") << QStringLiteral("密码") << QString() << false;
        QTest::newRow("chinese text typed as it stands") << QStringLiteral("密码") << QStringLiteral("密码") << false;
        // The first half of "2YWY", the stored form of 中: a lead byte without its trail byte.
        QTest::newRow("half a double-byte character") << QStringLiteral("2Y") << QString() << false;
        QTest::newRow("a bad trail byte") << QStringLiteral("2YBA") << QString() << false;
        QTest::newRow("a four-byte unit cut short") << QStringLiteral("2YmA") << QString() << false;
        QTest::newRow("a code point beyond unicode") << QStringLiteral("6YmAFQmA") << QString() << false;
        // Texts of the alphabet the encoder never writes: an odd length, or a
        // salt of 6 or 7. Some of them would decode to blanks alone.
        QTest::newRow("one letter, a blank once decoded") << QStringLiteral("6") << QString() << false;
        // A lone letter decodes to its alphabet position: J is 9, a tab, and the 6 of the row
        // above is 26 + 6 = 32, a blank. Either would be trimmed to nothing and match an empty
        // entry, so odd lengths are refused before that.
        QTest::newRow("one letter, a tab once decoded") << QStringLiteral("J") << QString() << false;
        QTest::newRow("one letter typed as it stands") << QStringLiteral("6") << QStringLiteral("6") << false;
        QTest::newRow("odd length, blanks once decoded") << QStringLiteral("6A6") << QString() << false;
        QTest::newRow("salt six, a blank once decoded") << QStringLiteral("cG") << QString() << false;
        // The added pair would decode to "!", but its salt is one the encoder does not write, so
        // the whole value is refused.
        QTest::newRow("salt seven") << (EncodePwd(QStringLiteral("ab")) + QStringLiteral("cH")) << QStringLiteral("ab!") << false;
        // Unlike the bare blank above, this is a properly encoded blank; it is trimmed to nothing
        // and therefore matches an empty entry.
        QTest::newRow("a stored blank") << EncodePwd(QStringLiteral(" ")) << QString() << true;
    }
    void typedAgainstStored()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, match);
        QCOMPARE(PwdMatches(stored, typed), match);
    }

    // What does not decode still reads as the empty text where a box is filled in.
    void malformedDecodesToNothing()
    {
        // DecodePwd cannot tell a malformed value from an empty password. Code that checks a
        // password has to use PwdMatches, which refuses these values.
        for (const QString& stored : {QStringLiteral("zz"), QStringLiteral("secret!"), QStringLiteral(" "), QStringLiteral("密码"), QStringLiteral("2Y")})
            QCOMPARE(DecodePwd(stored), QString());
    }
};

// Runs the private slots without a GUI application. The moc file has to be included below because
// the Q_OBJECT class is declared in this source and not in a header.
QTEST_GUILESS_MAIN(TstPasswords)
#include "tst_passwords.moc"
