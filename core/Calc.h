#pragma once
// The formula calculator: a keyed collection of named values and the value of
// a small arithmetic formula written with those names ("DJ*SL").
//
// clsCalcParm is also the general small record of a key, a code, a name and a
// value that many windows keep in lists and dictionaries.
#include <QString>
#include <memory>
#include <vector>

class clsCalcParm {
public:
    QString Key;
    QString Code;
    QString Name;
    QString Func;
    double Value = 0;
    QString Format;
};

class clsCalc {
public:
    using Items = std::vector<std::shared_ptr<clsCalcParm>>;

    clsCalc() = default;
    clsCalc(const clsCalc&) = delete;
    clsCalc& operator=(const clsCalc&) = delete;
    clsCalc(clsCalc&&) = default;
    clsCalc& operator=(clsCalc&&) = default;

    // Adds a named value, or replaces the value of that name (the name is
    // matched without regard to case; the replaced item moves to the end).
    void Add(const QString& sName, double dValue);
    // The item of that name (stored under the upper-case name + "K").
    // A missing name raises error 5.
    std::shared_ptr<clsCalcParm> Item(const QString& IndexKey) const;
    int Count() const { return int(m_items.size()); }
    // Removes the item at a position (from 1; error 9 outside) or under a full
    // key, the upper-case name followed by "K" (error 5 when there is none).
    void Remove(int vntIndex);
    void Remove(const QString& vntIndex);
    void Remove(const char* vntIndex) { Remove(QString::fromUtf8(vntIndex)); }
    // The items in the order of addition (for range-for).
    const Items& NewEnum() const { return m_items; }
    Items::const_iterator begin() const { return m_items.begin(); }
    Items::const_iterator end() const { return m_items.end(); }
    // The value of a formula; 0 for an empty formula, a lone operator or
    // letter, and for any formula that cannot be evaluated.
    double Value(const QString& sExpr) const;
    // Whether an item of that name exists (case-insensitive).
    bool Exist(const QString& sKey) const;
    void Clear();
    // A new calculator with the same names and values in the same order.
    clsCalc Clone() const;

    // The arithmetic text that the evaluator gets for a formula: upper case,
    // every whole-word name replaced by its value (a negative value in
    // parentheses: N = -2 makes "2*N" "2*(-2)"), line breaks removed.
    QString PrepareExpr(const QString& sExpr) const;
    // The text of a value as it stands in a prepared formula (up to 15
    // significant digits, "." as decimal mark).
    static QString ValueText(double value);

private:
    int IndexOfKey(const QString& key) const; // -1 when missing
    std::vector<QString> m_keys;              // parallel to m_items
    Items m_items;
};

// The evaluator behind clsCalc::Value: the number of a plain arithmetic text
// (numbers, + - * /, signs, parentheses, blanks). Throws rt::Error (5) when
// the text holds anything else (a ",", another operator, a name), cannot be
// evaluated or gives no finite number.
double EvalArithmetic(const QString& text);
