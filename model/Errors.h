#pragma once

#include <QString>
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
class EDatabaseError : public EKVError
{
public:
    explicit EDatabaseError(QString AMessage, long AGdsCode = 0)
        : EKVError(QStringLiteral("EDatabaseError"), std::move(AMessage)), FGdsCode(AGdsCode) {}
    long GdsCode() const noexcept { return FGdsCode; }

private:
    long FGdsCode;
};

// A file that cannot be read, written or understood.
class EFileError : public EKVError
{
public:
    explicit EFileError(QString AMessage) : EKVError(QStringLiteral("EFileError"), std::move(AMessage)) {}
};
