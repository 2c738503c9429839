#pragma once

// The texts every number field of a card or dialog refuses, by the kind of
// field, as rows of a QTest table with the columns "field", "text" and
// "reason": the refusal is "<field's name>: <reason>", the text stays.

#include <QString>
#include <QtTest>

namespace KVBadNumbers {

inline void AddColumns()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reason");
}

// AKind: "count" (counts and quantities), "value" (parameter values,
// nominals, deviations), "price". AField names the field in the row names.
inline void AddRows(const QString &AKind, const QString &AField = QString())
{
    const auto row = [&AField](const char *AName, const char *AText, const QString &AReason) {
        const QString name = AField.isEmpty() ? QLatin1String(AName) : AField + QLatin1Char(' ') + QLatin1String(AName);
        QTest::newRow(qPrintable(name)) << AField << QString::fromUtf8(AText) << AReason;
    };
    const auto unreadable = [](const char *AText) {
        return QStringLiteral("Не удалось прочитать число в значении «%1»").arg(QString::fromUtf8(AText));
    };
    const auto above = [](const char *AText, const char *ALimit) {
        return QStringLiteral("Значение «%1» больше наибольшего допустимого %2")
            .arg(QString::fromUtf8(AText), QString::fromUtf8(ALimit));
    };
    row("text", "abc", unreadable("abc"));
    row("inf", "inf", unreadable("inf"));
    row("nan", "nan", unreadable("nan"));
    row("overflow", "1e400", QStringLiteral("Значение «1e400» вне допустимого диапазона"));
    if (AKind == QLatin1String("count")) {
        row("too large", "2e15", above("2e15", "1E15"));
    } else if (AKind == QLatin1String("value")) {
        row("too large", "1e31", above("1e31", "1E30"));
        row("too small", "-1e31", QStringLiteral("Значение «-1e31» меньше наименьшего допустимого -1E30"));
    } else if (AKind == QLatin1String("price")) {
        row("negative", "-5", QStringLiteral("Значение «-5» меньше наименьшего допустимого 0"));
        row("too large", "1e9", above("1e9", "999999999,99"));
    }
}

} // namespace KVBadNumbers
