#pragma once

#include "UpdateInfo.h"
#include "kestpatch_export.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>

#include <optional>

// What the update information promises of one archive: its length and a SHA-256, SHA-384
// or SHA-512 digest. An archive is opened only once its file keeps both promises, so an
// entry that makes neither (no size, no digest, a weak or unknown algorithm) is refused
// before anything is fetched.
//
// Accepted algorithm names: "sha256", "sha384", "sha512", in any letter case, with or
// without a hyphen after "sha". The digest is hexadecimal in either case.
class KESTPATCH_EXPORT ArchiveCheck
{
public:
    // Empty, with the reason in `problem`, when the entry cannot be checked.
    static std::optional<ArchiveCheck> FromEntry(const TPatchInfo& entry, QString* problem);

    qint64 Size() const { return m_size; }

    // Empty when the file at `path` has the promised length and digest, else why not.
    QString Verify(const QString& path) const;

private:
    ArchiveCheck(qint64 size, QCryptographicHash::Algorithm algorithm, QByteArray digest);

    qint64 m_size;
    QCryptographicHash::Algorithm m_algorithm;
    QByteArray m_digest;  // raw bytes
};
