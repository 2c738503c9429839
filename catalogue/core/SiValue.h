#pragma once

#include <QString>

// Numbers typed with an engineering prefix or with a unit: "4k7", "4,7к",
// "100n", "0,1мк", "2.2u", "1M5", "10 мкФ". The text is turned into the
// number in the parameter's unit (its symbol AUnitSymbol, possibly empty),
// or refused with a Russian message that says why.
//
// The rules:
// - The number: an optional sign ("+", "-" or "−"), digits with at most one
//   decimal separator, which may be a point or a comma, and an optional
//   exponent ("1e-6", "1,5E3"). No thousands separators.
// - Prefixes, case-sensitive: п/p 1e-12, н/n 1e-9, мк/u/µ/μ 1e-6, м/m 1e-3,
//   к/k/К/K 1e3, М/M 1e6, Г/G 1e9, Т/T 1e12. A small "m"/"м" is always
//   milli and a capital "M"/"М" always mega; kilo alone is taken in both
//   cases, as resistor codes write "4K7". Any other change of case of a
//   prefix ("U", "N", "Мк", "MK", "g") is ambiguous and refused.
// - The prefix stands after the number ("100n", "2.2 u") or in place of the
//   decimal separator ("4k7", "1M5", "2u2"); "R"/"r" there is the plain
//   separator of resistor codes ("4R7" is 4.7).
// - A unit may follow: the parameter's own symbol ("10 мкФ" in a field in
//   мкФ is 10), or, when that symbol has a scale (KVUnitScale), any unit of
//   the same quantity in either spelling ("10 мкФ" in Ф is 1e-5, "100 нФ"
//   and "100 nF" in мкФ are 0.1, "5 м" in мм is 5000, "4.7 kOhm" in Ом is
//   4700). A prefix without a unit is read against the unit's base as well:
//   "100n" in мкФ is 0.1, "5м" in Ф is 0.005; for a symbol that has no scale
//   (or none, or one that takes no prefix such as "шт") it simply scales the
//   number. A symbol without a scale also takes a prefix in front of it
//   ("2 кабв" in абв is 2000); "шт", "%", "°C" and "дБ" do not.
// - Blanks (also non-breaking) may stand around the text and between the
//   number and what follows; none inside the number or the suffix.
// - An empty text, a suffix that is neither a prefix nor the unit, a unit of
//   another quantity ("5 А" in В, any unit in a field without one) and a
//   result too large for a number are refused; nothing typed is dropped.
struct TKVSiValue
{
    bool Ok = false;
    double Value = 0;
    QString Error; // when not Ok
};

TKVSiValue KVParseSiValue(const QString &AText, const QString &AUnitSymbol);
