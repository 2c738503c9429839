/*
 * Turns a record reference into a short QR text and back, encodes that text into a QR module
 * matrix with libqrencode, places labels on pages in millimetres, paints them with QPainter and
 * writes them into a PDF, and checks whether a referenced record exists. KVPaintLabel is the
 * meeting point: it builds the QR text with KVLabelQrText, encodes it with KVEncodeQr and lays out
 * the lines from KVLabelLines beside the code. KVPaintLabelPage maps one page's slots from
 * TKVLabelLayout to device units, and KVWriteLabelsPdf calls it once per page. KVWriteLabelsPdf
 * checks the layout with IsSound before the file is opened.
 */
#include "stock/core/Labels.h"

#include "core/KVUnitOfWork.h"
#include "core/SafeFile.h"
#include "core/dmMain.h"
#include "db/KVConnection.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <qrencode.h>

#include <cmath>

namespace {

// The prefix is written as is but matched case-insensitively when parsing, and its length is what
// gets cut off before the rest is split at colons.
const QString Prefix = QStringLiteral("kovrin:");

// The parser compares lowercased text against these words, so they must stay lowercase. lrkNone
// gives an empty word, but KVLabelQrText never reaches it because it returns early for an invalid
// ref.
QString KindWord(TKVLabelRecordKind AKind)
{
    switch (AKind) {
    case lrkPlace:
        return QStringLiteral("place");
    case lrkStock:
        return QStringLiteral("stock");
    case lrkType:
        return QStringLiteral("type");
    default:
        return QString();
    }
}

// A positive decimal number of at most 10 digits that fits 32 bits.
bool ParseId(const QString &AText, quint32 *AValue)
{
    // The ten-digit cap runs before toULongLong, so the 64-bit conversion cannot overflow. A
    // ten-digit value can still exceed 32 bits, for example "4294967296", and the range check
    // below refuses it.
    if (AText.isEmpty() || AText.size() > 10)
        return false;
    // Only the digits 0-9 pass, so signs, blanks, hex prefixes and any other characters are
    // refused here instead of being left to the conversion.
    for (const QChar c : AText)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    bool ok = false;
    const qulonglong value = AText.toULongLong(&ok);
    // Zero is refused because an Id of 0 makes TKVLabelRef::IsValid false.
    if (!ok || value == 0 || value > 0xFFFFFFFFull)
        return false;
    *AValue = quint32(value);
    return true;
}

} // namespace

// Place and stock texts carry only the Id. A type text carries DBId and then Id, so {lrkType,
// 1000, 77} gives "...type:1000:77". An invalid ref gives an empty string.
QString KVLabelQrText(const TKVLabelRef &ARef)
{
    if (!ARef.IsValid())
        return QString();
    QString text = Prefix + KindWord(ARef.Kind) + QLatin1Char(':');
    if (ARef.Kind == lrkType)
        text += QString::number(ARef.DBId) + QLatin1Char(':');
    return text + QString::number(ARef.Id);
}

bool KVLooksLikeLabelQrText(const QString &AText)
{
    // Only the prefix is checked, so "…xyz" with an unknown kind still counts as looking like a
    // label.
    return AText.trimmed().startsWith(Prefix, Qt::CaseInsensitive);
}

bool KVParseLabelQrText(const QString &AText, TKVLabelRef *ARef)
{
    const QString text = AText.trimmed();
    if (!text.startsWith(Prefix, Qt::CaseInsensitive))
        return false;
    // split keeps empty parts. "place:" gives ["place", ""] and the empty Id fails ParseId, while
    // "place::12" gives three parts and fails the count check.
    const QStringList parts = text.mid(Prefix.size()).split(QLatin1Char(':'));
    if (parts.isEmpty())
        return false;
    // Lowercasing the kind alone makes "PLACE" or "Type" match; the numbers never need it.
    const QString kind = parts.constFirst().toLower();
    TKVLabelRef ref;
    if (kind == KindWord(lrkPlace) || kind == KindWord(lrkStock)) {
        if (parts.size() != 2 || !ParseId(parts.at(1), &ref.Id))
            return false;
        ref.Kind = kind == KindWord(lrkPlace) ? lrkPlace : lrkStock;
    } else if (kind == KindWord(lrkType)) {
        // The DBID of the home database may be any number, 0 included.
        if (parts.size() != 3 || !ParseId(parts.at(2), &ref.Id))
            return false;
        // ParseId refuses zero, so a DBId of exactly "0" is let through here and ref.DBId keeps
        // its default 0. For example "type:0:77" gives DBId 0 and Id 77, while "00" is still
        // refused.
        if (parts.at(1) != QLatin1String("0") && !ParseId(parts.at(1), &ref.DBId))
            return false;
        ref.Kind = lrkType;
    } else {
        return false;
    }
    // ARef may be null when only validation is wanted. It is written only on success, so a failed
    // parse leaves the caller's value unchanged.
    if (ARef)
        *ARef = ref;
    return true;
}

TKVQrMatrix KVEncodeQr(const QString &AText)
{
    TKVQrMatrix matrix;
    const QByteArray data = AText.toUtf8();
    // Version 0 lets the library pick the smallest QR version that holds the UTF-8 bytes, which
    // are encoded as 8-bit data.
    QRcode *code = QRcode_encodeData(int(data.size()), reinterpret_cast<const unsigned char *>(data.constData()), 0,
                                     QR_ECLEVEL_M);
    // A null code, for example when the text is too long, yields the default matrix with Size 0.
    // Callers test for that.
    if (!code)
        return matrix;
    matrix.Size = code->width;
    matrix.Modules.resize(code->width * code->width);
    // Bit 0 of each libqrencode byte is the dark flag; the other bits are dropped. The data is
    // width×width row-major, which matches Dark(x, y) = Modules[y*Size + x].
    for (int i = 0; i < matrix.Modules.size(); ++i)
        matrix.Modules[i] = code->data[i] & 1;
    // The matrix holds its own copy, so the library buffer is freed before returning.
    QRcode_free(code);
    return matrix;
}

QImage KVQrImage(const TKVQrMatrix &AMatrix, int AScale, int AMargin)
{
    // An empty matrix or a non-positive scale yields a null QImage rather than a zero-sized
    // picture.
    if (AMatrix.Size == 0 || AScale <= 0)
        return QImage();
    // For example, a 21-module code with margin 4 and scale 3 gives (21 + 8) × 3 = 87 pixels a
    // side.
    const int side = (AMatrix.Size + 2 * AMargin) * AScale;
    QImage image(side, side, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    for (int y = 0; y < AMatrix.Size; ++y)
        for (int x = 0; x < AMatrix.Size; ++x)
            if (AMatrix.Dark(x, y))
                for (int dy = 0; dy < AScale; ++dy) {
                    // Grayscale8 has one byte per pixel, so each scaled module is blacked out by
                    // writing 0 directly into the scan lines.
                    uchar *line = image.scanLine((y + AMargin) * AScale + dy);
                    for (int dx = 0; dx < AScale; ++dx)
                        line[(x + AMargin) * AScale + dx] = 0;
                }
    return image;
}

// ---------------------------------------------------------------- layout

QRectF TKVLabelLayout::LabelRectMm(int AIndex) const
{
    // Slots fill row by row. Index 5 with 3 columns is column 2, row 1.
    const int column = AIndex % Columns;
    const int row = AIndex / Columns;
    // With the 3×8 A4 preset, index 4 is column 1, row 1, giving the rect (70, 37.5, 70, 37).
    return QRectF(LeftMm + column * (LabelMm.width() + GapXMm), TopMm + row * (LabelMm.height() + GapYMm),
                  LabelMm.width(), LabelMm.height());
}

int TKVLabelLayout::PageCount(int ALabelCount) const
{
    // This is ceiling division: 25 labels on a 24-per-page layout give 2 pages. A non-positive
    // PerPage gives 0 pages instead of dividing by zero.
    return PerPage() > 0 ? (ALabelCount + PerPage() - 1) / PerPage() : 0;
}

bool TKVLabelLayout::IsSound() const
{
    // The tolerance lets sums that land exactly on the edge, such as 3 × 70 = 210 mm, still count
    // as inside the page despite floating-point error.
    constexpr double tolerance = 1e-6;
    if (Columns < 1 || Rows < 1 || LabelMm.width() < 10 || LabelMm.height() < 10 || LabelMm.width() > 300 ||
        LabelMm.height() > 300 || LeftMm < 0 || TopMm < 0 || GapXMm < 0 || GapYMm < 0)
        return false;
    const QRectF page(0, 0, PageMm.width() + tolerance, PageMm.height() + tolerance);
    // Every slot of one page must lie inside the page. Slots step by label size plus a
    // non-negative gap, so they cannot overlap. For the 3×8 preset the last row ends at 0.5 + 8 ×
    // 37 = 296.5 ≤ 297.
    for (int i = 0; i < PerPage(); ++i)
        if (!page.contains(LabelRectMm(i)))
            return false;
    return true;
}

QList<TKVLabelLayout> TKVLabelLayout::Presets()
{
    // A roll preset is just Custom with its own name.
    const auto roll = [](const QString &AName, double AW, double AH) {
        TKVLabelLayout layout = Custom(AW, AH);
        layout.Name = AName;
        return layout;
    };
    TKVLabelLayout a4x24;
    a4x24.Name = QStringLiteral("Лист A4, 3×8 этикеток 70×37 мм");
    a4x24.PageMm = QSizeF(210, 297);
    a4x24.LabelMm = QSizeF(70, 37);
    a4x24.Columns = 3;
    a4x24.Rows = 8;
    // No left offset or gaps are needed, since three 70 mm columns fill the 210 mm width exactly.
    a4x24.TopMm = 0.5;
    TKVLabelLayout a4x40;
    a4x40.Name = QStringLiteral("Лист A4, 4×10 этикеток 48,5×25,4 мм");
    a4x40.PageMm = QSizeF(210, 297);
    a4x40.LabelMm = QSizeF(48.5, 25.4);
    a4x40.Columns = 4;
    a4x40.Rows = 10;
    // The 4×10 sheet ends at 8 + 4 × 48.5 = 202 mm across and 21.5 + 10 × 25.4 = 275.5 mm down,
    // both inside A4.
    a4x40.LeftMm = 8;
    a4x40.TopMm = 21.5;
    return {roll(QStringLiteral("Этикетка 62×29 мм"), 62, 29), roll(QStringLiteral("Этикетка 50×25 мм"), 50, 25),
            roll(QStringLiteral("Этикетка 40×20 мм"), 40, 20), a4x24, a4x40};
}

TKVLabelLayout TKVLabelLayout::Custom(double AWidthMm, double AHeightMm)
{
    TKVLabelLayout layout;
    layout.Name = QStringLiteral("Свой размер");
    // The page equals the label, so a roll label is a page with one slot.
    layout.PageMm = QSizeF(AWidthMm, AHeightMm);
    layout.LabelMm = QSizeF(AWidthMm, AHeightMm);
    return layout;
}

// ---------------------------------------------------------------- drawing

QStringList KVLabelLines(const TKVLabelData &AData, const TKVLabelFields &AFields)
{
    QStringList lines;
    // Each value is trimmed, and values that are switched off or blank are skipped.
    const auto add = [&lines](bool AOn, const QString &AText) {
        if (AOn && !AText.trimmed().isEmpty())
            lines << AText.trimmed();
    };
    add(AFields.Name, AData.Name);
    add(AFields.Marking, AData.Marking);
    add(AFields.Nominal, AData.Nominal);
    // The quantity prefix is added only to a non-empty quantity, so an empty one drops the whole
    // line.
    add(AFields.Quantity, AData.Quantity.isEmpty() ? QString() : QStringLiteral("Кол-во: ") + AData.Quantity);
    if (AFields.Place) {
        // Place and cell are joined with a comma only when both are present. A cell alone gives
        // just the cell word and number.
        QString place = AData.Place.trimmed();
        if (!AData.Cell.trimmed().isEmpty())
            place += (place.isEmpty() ? QString() : QStringLiteral(", ")) + QStringLiteral("ячейка ") +
                     AData.Cell.trimmed();
        add(true, place);
    }
    return lines;
}

void KVPaintLabel(QPainter &APainter, const QRectF &ARect, const TKVLabelData &AData,
                  const TKVLabelFields &AFields, bool AFrame)
{
    // save/restore bracket the clip, pen, brush and font set below, so the caller's painter state
    // is unchanged afterwards.
    APainter.save();
    APainter.setClipRect(ARect);
    if (AFrame) {
        APainter.fillRect(ARect, Qt::white);
        APainter.setPen(QPen(QColor(160, 160, 160), 0));
        // The width-0 pen draws a one-device-unit line. Pulling the right and bottom edges in by 1
        // keeps it inside the clip.
        APainter.drawRect(ARect.adjusted(0, 0, -1, -1));
    }
    // Padding is 6% of the height, at least one device unit. A 37 mm label at 600 dpi is about 874
    // units high, giving about 52 units of padding.
    const double pad = std::max(1.0, ARect.height() * 0.06);
    QRectF text = ARect.adjusted(pad, pad, -pad, -pad);
    if (AFields.Qr && AData.Ref.IsValid()) {
        const TKVQrMatrix matrix = KVEncodeQr(KVLabelQrText(AData.Ref));
        if (matrix.Size > 0) {
            // The code takes the full text height, capped at 40% of the width, so at least 60% of
            // the width is left for lines.
            const double side = std::min(text.height(), text.width() * 0.4);
            const double module = side / matrix.Size;
            // When the width cap makes the code shorter than the area, it is centred vertically.
            const QPointF origin(text.left(), text.top() + (text.height() - side) / 2);
            APainter.setPen(Qt::NoPen);
            APainter.setBrush(Qt::black);
            for (int y = 0; y < matrix.Size; ++y)
                for (int x = 0; x < matrix.Size; ++x)
                    if (matrix.Dark(x, y))
                        APainter.drawRect(QRectF(origin.x() + x * module, origin.y() + y * module, module, module));
            // The text area starts after the code plus one more padding, so the lines never touch
            // the code.
            text.setLeft(text.left() + side + pad);
        }
    }
    const QStringList lines = KVLabelLines(AData, AFields);
    if (!lines.isEmpty() && text.width() > 0) {
        APainter.setPen(Qt::black);
        // The line height shares the label's height; a long line shrinks to
        // the width and is elided when even the smallest size is too wide.
        const double lineHeight = std::min(text.height() / lines.size(), text.height() / 3);
        double y = text.top();
        for (int i = 0; i < lines.size(); ++i) {
            QFont font(QStringLiteral("DejaVu Sans"));
            font.setBold(i == 0);
            // The font starts at 75% of the line height and shrinks by 10% per step while the line
            // is too wide. It stops once the size reaches 30% of the line height, and the rest is
            // elided.
            double size = lineHeight * 0.75;
            font.setPixelSize(std::max(1, int(size)));
            // The metrics are bound to the painter's device, so widths are measured at that
            // device's resolution (600 dpi in the PDF, screen resolution in a preview).
            QFontMetricsF metrics(font, APainter.device());
            while (size > lineHeight * 0.3 && metrics.horizontalAdvance(lines.at(i)) > text.width()) {
                size *= 0.9;
                font.setPixelSize(std::max(1, int(size)));
                metrics = QFontMetricsF(font, APainter.device());
            }
            APainter.setFont(font);
            const QString shown = metrics.elidedText(lines.at(i), Qt::ElideRight, text.width());
            APainter.drawText(QRectF(text.left(), y, text.width(), lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                              shown);
            y += lineHeight;
        }
    }
    APainter.restore();
}

void KVPaintLabelPage(QPainter &APainter, double APixelsPerMm, const TKVLabelLayout &ALayout,
                      const QList<TKVLabelData> &ALabels, const TKVLabelFields &AFields, int APage, bool AFrames)
{
    // Page 1 of a 24-slot layout starts at label 24. The loop also stops at the end of the list,
    // so the last page may be partly filled. The slot index i, not the global one, picks the rect.
    const int first = APage * ALayout.PerPage();
    for (int i = 0; i < ALayout.PerPage() && first + i < ALabels.size(); ++i) {
        const QRectF mm = ALayout.LabelRectMm(i);
        // Millimetres are scaled to device units: at 600 dpi one millimetre is about 23.62 units.
        const QRectF rect(mm.x() * APixelsPerMm, mm.y() * APixelsPerMm, mm.width() * APixelsPerMm,
                          mm.height() * APixelsPerMm);
        KVPaintLabel(APainter, rect, ALabels.at(first + i), AFields, AFrames);
    }
}

bool KVWriteLabelsPdf(const QString &AFileName, const TKVLabelLayout &ALayout, const QList<TKVLabelData> &ALabels,
                      const TKVLabelFields &AFields, QString *AError)
{
    // fail records the message when AError is given and always yields false, so each check can
    // return through it.
    const auto fail = [AError](const QString &AText) {
        if (AError)
            *AError = AText;
        return false;
    };
    if (ALabels.isEmpty())
        return fail(QStringLiteral("Нет этикеток для сохранения."));
    // Both the empty-list and layout checks run before the file is opened.
    if (!ALayout.IsSound())
        return fail(QStringLiteral("Размер этикетки задан неверно: этикетки не помещаются на странице."));
    TKVSafeFile file(AFileName);
    if (!file.Open())
        return fail(file.ErrorText());
    {
        // The inner scope ends the painter and writer before Commit, so the PDF is finished before
        // the file is committed.
        QPdfWriter writer(&file);
        writer.setTitle(QStringLiteral("Этикетки"));
        writer.setCreator(QStringLiteral("Kovrin"));
        writer.setResolution(600);
        // Zero margins make the layout's millimetre offsets count from the paper edge.
        writer.setPageLayout(QPageLayout(QPageSize(ALayout.PageMm, QPageSize::Millimeter), QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
        QPainter painter;
        if (!painter.begin(&writer))
            return fail(QStringLiteral("Не удалось создать файл PDF \"%1\".").arg(AFileName));
        const double pixelsPerMm = writer.resolution() / 25.4;
        const int pages = ALayout.PageCount(int(ALabels.size()));
        for (int page = 0; page < pages; ++page) {
            // A new page starts only between pages; calling it before the first would leave a
            // blank first page.
            if (page > 0)
                writer.newPage();
            // Frames stay off here, so the preview borders never reach the PDF.
            KVPaintLabelPage(painter, pixelsPerMm, ALayout, ALabels, AFields, page);
        }
        painter.end();
    }
    if (!file.Commit())
        return fail(file.ErrorText());
    return true;
}

// AExists is cleared first, so it reads false for an invalid ref and after a failed read. An
// invalid ref is answered true (the read succeeded) without any query.
bool KVLabelRecordExists(TdmMain &ADm, const TKVLabelRef &ARef, bool *AExists)
{
    *AExists = false;
    if (!ARef.IsValid())
        return true;
    QString sql;
    switch (ARef.Kind) {
    case lrkPlace:
        sql = QStringLiteral("SELECT ID FROM T_STORAGE WHERE ID = :VAR_ID");
        break;
    case lrkStock:
        sql = QStringLiteral("SELECT ID FROM T_ELEMENT_AVAIL WHERE ID = :VAR_ID");
        break;
    default:
        // lrkNone was ruled out by IsValid above, so the default only serves lrkType, the one kind
        // keyed by DBID and ID together.
        sql = QStringLiteral("SELECT ID FROM T_ELEMENT_TYPE WHERE DBID = :VAR_DBID AND ID = :VAR_ID");
        break;
    }
    bool exists = false;
    const bool ok = ADm.MainWork().Read([&](TKVWork &AWork) {
        TKVQuery &query = AWork.Query(sql);
        query.SetInt(QStringLiteral("VAR_ID"), ARef.Id);
        if (ARef.Kind == lrkType)
            query.SetInt(QStringLiteral("VAR_DBID"), ARef.DBId);
        query.Open();
        // The record exists when the query returns at least one row.
        exists = !query.Eof();
        query.Close();
    });
    *AExists = exists;
    return ok;
}
