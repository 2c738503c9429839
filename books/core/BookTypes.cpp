#include "books/core/BookTypes.h"

#include <QDate>

QLocale KVBookLocale()
{
    return QLocale(QLocale::Russian, QLocale::Russia);
}

QString KVNormalizeFilter(const QString &AText)
{
    return AText.trimmed().toUpper();
}

bool KVFilterPasses(const QString &AText, const QString &AFilterUpper, TFilterType AFilterType)
{
    if (AFilterUpper.isEmpty())
        return true;
    if (AFilterType == ftStarting)
        return AText.startsWith(AFilterUpper, Qt::CaseInsensitive);
    return AText.contains(AFilterUpper, Qt::CaseInsensitive);
}

qint64 KVCellInteger(const QString &ACell)
{
    bool ok = false;
    const qint64 value = ACell.trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

double KVCellReal(const QString &ACell)
{
    const QString text = ACell.trimmed();
    bool ok = false;
    double value = KVBookLocale().toDouble(text, &ok);
    if (!ok)
        value = QLocale::c().toDouble(text, &ok);
    return ok ? value : 0.0;
}

qint64 KVCellDate(const QString &ACell)
{
    const QDate date = QDate::fromString(ACell.trimmed(), QStringLiteral("dd.MM.yyyy"));
    return date.isValid() ? date.toJulianDay() : 0;
}

namespace {
template <typename T>
int Compare(T ALeft, T ARight)
{
    return ALeft < ARight ? -1 : (ARight < ALeft ? 1 : 0);
}
} // namespace

int KVCompareCells(TKVSortKind AKind, const QString &ALeft, const QString &ARight)
{
    switch (AKind) {
    case skInteger:
        return Compare(KVCellInteger(ALeft), KVCellInteger(ARight));
    case skReal:
        return Compare(KVCellReal(ALeft), KVCellReal(ARight));
    case skDate:
        return Compare(KVCellDate(ALeft), KVCellDate(ARight));
    case skText:
        break;
    }
    return QString::compare(ALeft, ARight, Qt::CaseInsensitive);
}

QString KVCountPanelText(int ACount)
{
    if (ACount <= 0)
        return QStringLiteral("Нет записей ");
    return QStringLiteral("Записей %1 ").arg(ACount);
}
