#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <exception>

// Errors raised by the core. Each carries the name of its kind, which is the
// caption of the error box and the class name written to logs ("Error %s in
// class %s"), and a message that is shown as it stands.
class EKVError : public std::exception
{
public:
    EKVError(QString AKind, QString AMessage)
        : FKind(std::move(AKind)), FMessage(std::move(AMessage)), FUtf8(FMessage.toUtf8()) {}

    const QString &Kind() const noexcept { return FKind; }
    const QString &Message() const noexcept { return FMessage; }
    const char *what() const noexcept override { return FUtf8.constData(); }

private:
    QString FKind;
    QString FMessage;
    QByteArray FUtf8;
};

// Misuse of a record list: "Items not found", "Invalid index %d" and the like.
class EListError : public EKVError
{
public:
    explicit EListError(QString AMessage) : EKVError(QStringLiteral("EListError"), std::move(AMessage)) {}
};

// An error reported by the database engine; Kind() stays "EDatabaseError",
// GdsCode() tells the engine's own code (0 when the engine gave none).
// An error taken from the engine's status also keeps every code of it, the
// text arguments (operation names, file names) and the operating system's
// error number, so that the kind of failure can be told without parsing
// the message.
class EDatabaseError : public EKVError
{
public:
    explicit EDatabaseError(QString AMessage, long AGdsCode = 0)
        : EKVError(QStringLiteral("EDatabaseError"), std::move(AMessage)), FGdsCode(AGdsCode)
    {
        if (AGdsCode != 0)
            FGdsCodes.append(AGdsCode);
    }
    EDatabaseError(QString AMessage, QList<long> AGdsCodes, QStringList AArguments, int AOsError)
        : EKVError(QStringLiteral("EDatabaseError"), std::move(AMessage)),
          FGdsCode(AGdsCodes.isEmpty() ? 0 : AGdsCodes.constFirst()), FGdsCodes(std::move(AGdsCodes)),
          FArguments(std::move(AArguments)), FOsError(AOsError) {}
    // The same failure told with another message.
    EDatabaseError(QString AMessage, const EDatabaseError &AOrigin)
        : EKVError(QStringLiteral("EDatabaseError"), std::move(AMessage)), FGdsCode(AOrigin.FGdsCode),
          FGdsCodes(AOrigin.FGdsCodes), FArguments(AOrigin.FArguments), FOsError(AOrigin.FOsError) {}

    long GdsCode() const noexcept { return FGdsCode; }
    const QList<long> &GdsCodes() const noexcept { return FGdsCodes; }
    bool HasGdsCode(long ACode) const { return FGdsCodes.contains(ACode); }
    const QStringList &Arguments() const noexcept { return FArguments; }
    int OsError() const noexcept { return FOsError; } // 0 when none was given

private:
    long FGdsCode;
    QList<long> FGdsCodes;
    QStringList FArguments;
    int FOsError = 0;
};

// A file that cannot be read, written or understood.
class EFileError : public EKVError
{
public:
    explicit EFileError(QString AMessage) : EKVError(QStringLiteral("EFileError"), std::move(AMessage)) {}
};
