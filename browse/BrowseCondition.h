#pragma once
// A condition of the browse form's list: a fragment without the word "Where"
// whose values are bound ("?" marks each, in the order of binds). Search,
// navigation and the tree filters hand the list their conditions this way,
// so operator text never becomes statement text. Conditions are joined with
// " and " (And); an empty side leaves the other as it is.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

struct BrowseCondition {
    QString text;
    QVariantList binds;

    BrowseCondition() = default;
    BrowseCondition(QString t, QVariantList b = {}) : text(std::move(t)), binds(std::move(b)) {}

    bool IsEmpty() const { return text.trimmed().isEmpty(); }

    // The condition as a whole one: spaces around it and a leading "and"
    // (any letter case, as callers write conditions meant to follow
    // another) taken away; blank text becomes the empty condition.
    BrowseCondition Whole() const
    {
        BrowseCondition c = *this;
        c.text = c.text.trimmed();
        while (c.text.size() >= 3 && c.text.left(3).compare(QLatin1String("and"), Qt::CaseInsensitive) == 0 &&
               (c.text.size() == 3 || c.text.at(3).isSpace() || c.text.at(3) == QLatin1Char('(')))
            c.text = c.text.mid(3).trimmed();
        if (c.text.isEmpty())
            c.binds.clear();
        return c;
    }

    // This condition and the other, both bracketed when they are not empty.
    BrowseCondition& And(const BrowseCondition& other)
    {
        if (other.IsEmpty())
            return *this;
        if (IsEmpty()) {
            *this = other;
            return *this;
        }
        text = QStringLiteral("(") + text + QStringLiteral(") and (") + other.text + QStringLiteral(")");
        binds += other.binds;
        return *this;
    }
    static BrowseCondition Both(BrowseCondition a, const BrowseCondition& b) { return a.And(b); }

    // "field In (1,2,3)" from whole numbers (nothing typed reaches the text);
    // an empty list matches no row.
    static BrowseCondition InIds(const QString& field, const QList<long>& ids)
    {
        if (ids.isEmpty())
            return BrowseCondition(QStringLiteral("1=0"));
        QStringList parts;
        parts.reserve(ids.size());
        for (long id : ids)
            parts << QString::number(id);
        return BrowseCondition(field + QStringLiteral(" In (") + parts.join(u',') + QStringLiteral(")"));
    }
};
