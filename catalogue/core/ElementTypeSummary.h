#pragma once

#include "books/core/BookTypes.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class TKVWork;

// Everything the database knows about one element type, as the texts the
// summary window shows. Read in one unit of work; no widgets.

struct TKVElementTypeSummaryHeader
{
    bool Found = false; // the element type row exists
    QString ClassName;
    QString TypeName;
    QString Marking;
    QString Description;
    QString DataSheet;
    QString MakerName;
    QString MakerUrl;
    QString MakerDescription;
    QString CaseTypeName;
    QString CaseDescription;
    quint16 CasePinCount = 0;
    int CaseMountType = 0;
    QByteArray Image;     // JPEG of the element type; empty when none
    QByteArray CaseImage; // JPEG of its case; empty when none
    // "Выводов %d; монтаж %s"; a mount type outside the enumeration reads
    // as the empty text.
    QString CaseLine() const;
};

// One page of rows: the column captions and widths, and the row texts.
struct TKVSummaryPage
{
    QStringList Captions;
    QList<int> Widths;
    QList<QStringList> Rows;
    // Whether the query of the page returned a row (the F...Loading flag):
    // only then the page's button is enabled and its columns are made.
    bool Loaded = false;
    // The column of values of quantities that sorts by magnitude (-1:
    // none), and each row's magnitude in it.
    int MagnitudeColumn = -1;
    QList<TKVMagnitude> Magnitudes;
};

struct TKVElementTypeSummary
{
    TKVElementTypeSummaryHeader Header;
    TKVSummaryPage Params;
    TKVSummaryPage Pins;
    TKVSummaryPage Avail;
    TKVSummaryPage Suppliers;
    TKVSummaryPage Analogs;
    // The analogues in stock, best replacement first (Replacements.h).
    TKVSummaryPage Replacements;
    // Nothing fills the projects page; it stays disabled.
    bool ProjectLoading = false;
};

// Reads the summary of (ADBId, AId) within AWork. ACurrencyName goes into
// the caption of the price column. With APrefixedValues the parameter
// values and the nominals are shown with prefixes (the unit then written
// after a parameter's value when it is not the one its name gives). The
// parameter values and the nominals sort by magnitude. Raises the
// database's errors.
void KVReadElementTypeSummary(TKVWork &AWork, quint32 ADBId, quint32 AId, const QString &ACurrencyName,
                              TKVElementTypeSummary &ASummary, bool APrefixedValues = false);

// A price as the summary shows it: "%8.2f" without the padding.
QString KVSummaryPriceText(double APrice);

// The stored column widths of the summary's lists (kind 43 of the local
// view configuration, "CW" rows with OBJ_MODE naming the list: 0
// parameters, 1 pins, 2 stock, 3 prices, 4 analogues): list → column →
// width, widths above the common maximum used as that maximum.
using TKVSummaryColumnWidths = QMap<int, QMap<int, int>>;
TKVSummaryColumnWidths KVReadSummaryColumnWidths(TKVWork &AWork);
// Stores the widths of one list, one row per column numbered from 0.
void KVWriteSummaryColumnWidths(TKVWork &AWork, int AList, const QList<int> &AWidths);
