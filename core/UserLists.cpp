/*
 * Keeps the four user lists and their files in the program folder. KVUserListFileName maps each
 * list kind to its file. Loading reads the file through KVReadTextFile and splits it into lines.
 * Saving joins the items, each followed by "\n", and writes them through TKVSafeFile. TKVUserLists
 * holds the lists, and List lets Load and Reload fill the matching field by kind.
 */
#include "core/UserLists.h"

#include "core/SafeFile.h"
#include "core/TextFile.h"

#include <QDir>

QString KVUserListFileName(TKVUserList AList)
{
    switch (AList) {
    case TKVUserList::PinNameDesc:
        return QStringLiteral("pindesc.txt");
    case TKVUserList::ClassIconDesc:
        return QStringLiteral("classdesc.txt");
    case TKVUserList::ProjectCategoryDesc:
        return QStringLiteral("projcatdesc.txt");
    case TKVUserList::ProjectIconDesc:
        return QStringLiteral("projdesc.txt");
    }
    // Reached only for a value outside the enum, which gets an empty name.
    return QString();
}

QStringList KVLoadUserListFile(const QString &AFileName)
{
    QString text;
    // Any read failure gives an empty list, and no error is reported.
    if (!KVReadTextFile(AFileName, text))
        return QStringList();
    return KVSplitLines(text);
}

bool KVSaveUserListFile(const QString &AFileName, const QStringList &AItems, QString *AError, int *AErrorCode)
{
    QString text;
    // Each item, the last one included, ends with "\n". Since a final break starts no new line,
    // reloading gives the same number of items. An empty list writes an empty file.
    for (const QString &item : AItems)
        text += item + QLatin1Char('\n');
    // As KVWriteTextFile writes, keeping the error number as well.
    TKVSafeFile file(AFileName);
    // Each step runs only if the one before it succeeded, and the error text and number come from
    // the file object after the first failure.
    const bool written = file.Open() && file.Write(text.toUtf8()) && file.Commit();
    if (AError)
        *AError = written ? QString() : file.ErrorText();
    if (AErrorCode)
        *AErrorCode = written ? 0 : file.ErrorCode();
    return written;
}

QString KVIconDescription(const QStringList &ADescriptions, int AIndex)
{
    // A negative or too large index counts as a missing line: index 5 of a three-line list gives
    // "Иконка 5". A non-blank line is returned untrimmed.
    const QString line = AIndex >= 0 && AIndex < ADescriptions.size() ? ADescriptions.at(AIndex) : QString();
    return line.trimmed().isEmpty() ? QStringLiteral("Иконка %1").arg(AIndex) : line;
}

QStringList &TKVUserLists::List(TKVUserList AList)
{
    // Delegates to the const overload so the switch is written only once.
    return const_cast<QStringList &>(static_cast<const TKVUserLists *>(this)->List(AList));
}

const QStringList &TKVUserLists::List(TKVUserList AList) const
{
    switch (AList) {
    case TKVUserList::PinNameDesc:
        return PinNameDesc;
    case TKVUserList::ClassIconDesc:
        return ClassIconDesc;
    case TKVUserList::ProjectCategoryDesc:
        return ProjectCategoryDesc;
    case TKVUserList::ProjectIconDesc:
        // ProjectIconDesc and any value outside the enum both end at ProjectIconDesc.
        break;
    }
    return ProjectIconDesc;
}

void TKVUserLists::Load(const QString &AProgramDir)
{
    for (TKVUserList list : {TKVUserList::PinNameDesc, TKVUserList::ClassIconDesc,
                             TKVUserList::ProjectCategoryDesc, TKVUserList::ProjectIconDesc})
        Reload(AProgramDir, list);
}

void TKVUserLists::Reload(const QString &AProgramDir, TKVUserList AList)
{
    // The whole list is replaced, so a file that is missing or unreadable empties it.
    List(AList) = KVLoadUserListFile(QDir(AProgramDir).filePath(KVUserListFileName(AList)));
}
