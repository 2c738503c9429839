#pragma once

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVector>

class QPainter;

// Labels for boxes, cassettes and drawers: the short text of a QR code that
// names a record across the program, the QR matrix of a text, the layouts of
// label rolls and sheets, and the drawing of labels on a page or into a PDF
// file. No widgets: the label dialog and the printing live in the windows.

// The records a label (and a scanned text) can name. Storage places and
// stock items are local records, keyed by ID alone; element types come from
// several databases and are keyed by the pair (DBID, ID).
enum TKVLabelRecordKind { lrkNone, lrkPlace, lrkStock, lrkType };

struct TKVLabelRef
{
    TKVLabelRecordKind Kind = lrkNone;
    quint32 DBId = 0;
    quint32 Id = 0;

    bool IsValid() const { return Kind != lrkNone && Id != 0; }
    bool operator==(const TKVLabelRef &AOther) const
    {
        return Kind == AOther.Kind && DBId == AOther.DBId && Id == AOther.Id;
    }
};

// "kovrin:place:12", "kovrin:stock:345", "kovrin:type:1000:77".
QString KVLabelQrText(const TKVLabelRef &ARef);
// Reads such a text back (surrounding blanks and the case of the words are
// forgiven, since a scanner types what it reads). False for anything else:
// another prefix or kind, a missing, extra, signed, non-decimal, zero or
// out-of-range number.
bool KVParseLabelQrText(const QString &AText, TKVLabelRef *ARef = nullptr);
// True when the text starts as a label text does, whether or not it is a
// valid one (so that a find box can tell a mistyped scan from a name).
bool KVLooksLikeLabelQrText(const QString &AText);

// The module matrix of a QR code, row by row; Size 0 when encoding failed.
struct TKVQrMatrix
{
    int Size = 0;
    QVector<bool> Modules;
    bool Dark(int AX, int AY) const { return Modules.at(AY * Size + AX); }
};
// Encodes the text (8-bit mode, error correction level M).
TKVQrMatrix KVEncodeQr(const QString &AText);
// The matrix as a black-on-white picture, AScale pixels a module, with the
// quiet zone of AMargin modules around it.
QImage KVQrImage(const TKVQrMatrix &AMatrix, int AScale, int AMargin = 4);

// A page of labels: the page size, the label size, how many columns and rows
// of labels it carries and where the first one begins. A roll label is a
// page of one label.
struct TKVLabelLayout
{
    QString Name;
    QSizeF PageMm;
    QSizeF LabelMm;
    int Columns = 1;
    int Rows = 1;
    double LeftMm = 0;
    double TopMm = 0;
    double GapXMm = 0;
    double GapYMm = 0;

    int PerPage() const { return Columns * Rows; }
    // The label at AIndex on its page (AIndex counted from the first label
    // of the page), in millimetres from the page's top left corner.
    QRectF LabelRectMm(int AIndex) const;
    int PageCount(int ALabelCount) const;
    // A layout whose labels lie inside the page and do not overlap.
    bool IsSound() const;

    // 62×29, 50×25 and 40×20 mm rolls, A4 sheets of 3×8 and 4×10 labels.
    static QList<TKVLabelLayout> Presets();
    // A roll label of the given size; sizes outside 10..300 mm are refused
    // by IsSound.
    static TKVLabelLayout Custom(double AWidthMm, double AHeightMm);
};

// What goes on a label.
struct TKVLabelFields
{
    bool Name = true;
    bool Marking = true;
    bool Nominal = true;
    bool Quantity = true;
    bool Place = true;
    bool Qr = true;
};

// The data of one label, as the record's list shows it.
struct TKVLabelData
{
    TKVLabelRef Ref;
    QString Name;
    QString Marking;
    QString Nominal;   // with its unit
    QString Quantity;  // with its unit
    QString Place;     // the storage place
    QString Cell;
};

// The text lines of a label from the chosen fields (empty values skipped).
QStringList KVLabelLines(const TKVLabelData &AData, const TKVLabelFields &AFields);

// Draws one label into ARect (device units of APainter): the QR code on the
// left at the label's height when chosen, the lines beside it, the first in
// bold, each shrunk to fit. AFrame draws the label's border (preview).
void KVPaintLabel(QPainter &APainter, const QRectF &ARect, const TKVLabelData &AData,
                  const TKVLabelFields &AFields, bool AFrame = false);
// Draws page APage of the labels; APixelsPerMm maps millimetres to the
// painter's device units.
void KVPaintLabelPage(QPainter &APainter, double APixelsPerMm, const TKVLabelLayout &ALayout,
                      const QList<TKVLabelData> &ALabels, const TKVLabelFields &AFields, int APage,
                      bool AFrames = false);

// Writes the labels as a PDF file, one page a layout page, through the safe
// file (the old file stays untouched when anything fails). False with a
// Russian text in AError.
bool KVWriteLabelsPdf(const QString &AFileName, const TKVLabelLayout &ALayout, const QList<TKVLabelData> &ALabels,
                      const TKVLabelFields &AFields, QString *AError = nullptr);

class TdmMain;
// Whether the record a label names is in the open database. False when the
// read failed (the failure shown by the unit of work); AExists tells the
// answer otherwise.
bool KVLabelRecordExists(TdmMain &ADm, const TKVLabelRef &ARef, bool *AExists);
