/*
 * Keeps a small JSON record of how far an update run has come and tells from it whether a version
 * is already installed. Save writes the step, the installation, the version and, if known, the
 * identity of the new folder; Load reads the file back through Parse. A file that is absent or
 * unusable gives a default-constructed state, with a warning only in the second case. Installed
 * compares the recorded identity with the folder's present one, because a path stays the same when
 * the folder behind it is replaced.
 */
#include "UpdateRunState.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <rapidjson/document.h>

#include <array>
#include <cstddef>
#include <sys/stat.h>
#include <utility>

namespace {

// Load refuses larger files, so a wrong file under this name is not read whole into memory.
const qint64 kMaxSize = 64 * 1024;

using Step = UpdateRunState::Step;

// These texts are the file format: NameOf writes them and StepOf reads them back. Changing one
// makes records already written unreadable. Step::None has no entry on purpose of the lookup,
// which uses it for "not found".
const std::array<std::pair<Step, const char*>, 5> kStepNames = {{
    {Step::Downloading, "downloading"},
    {Step::Applying, "applying"},
    {Step::Switching, "switching"},
    {Step::Switched, "switched"},
    {Step::Done, "done"},
}};

// A step without an entry gives an empty text, which StepOf reads back as None.
QString NameOf(Step step)
{
    for (const auto& [value, name] : kStepNames) {
        if (value == step)
            return QLatin1String(name);
    }
    return QString();
}

// The match is exact, letter case included.
Step StepOf(const QString& text)
{
    for (const auto& [value, name] : kStepNames) {
        if (text == QLatin1String(name))
            return value;
    }
    return Step::None;
}

// A member's text; empty when it is missing or not a string.
QString Text(const rapidjson::Value& object, const char* name)
{
    const auto member = object.FindMember(name);
    if (member == object.MemberEnd() || !member->value.IsString())
        return QString();
    return QString::fromUtf8(member->value.GetString(), int(member->value.GetStringLength()));
}

UpdateRunState Unreadable(const QString& path, const char* why)
{
    qWarning().noquote() << "update run state ignored:" << path << why;
    return UpdateRunState();
}

} // namespace

const char* const UpdateRunState::FileName = "update-run.state";

// The file name is appended as it is, so the folder has to end with "/" for the record to lie
// inside it; Save and Clear join the path the same way.
UpdateRunState UpdateRunState::Load(const QString& folder)
{
    const QString path = folder + QLatin1String(FileName);
    const QFileInfo info(path);
    // exists follows links and is false for a dangling one, so the link is asked about separately;
    // only a path with nothing at it passes without a warning.
    if (!info.exists() && !info.isSymLink())
        return UpdateRunState();
    if (info.isSymLink() || !info.isFile() || info.size() > kMaxSize)
        return Unreadable(path, "(not a small regular file)");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Unreadable(path, "(cannot be opened)");
    // The read is bounded as well, since the file may have grown after its size was checked.
    const UpdateRunState state = Parse(file.read(kMaxSize + 1));
    if (state.step == Step::None)
        return Unreadable(path, "(not a record of a run)");
    return state;
}

UpdateRunState UpdateRunState::Parse(const QByteArray& bytes)
{
    // Qt's parser leaks the values of repeated keys; of a repeated key the first counts.
    rapidjson::Document document;
    document.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag>(bytes.constData(),
                                                                                           std::size_t(bytes.size()));
    if (document.HasParseError() || !document.IsObject())
        return UpdateRunState();

    UpdateRunState state;
    state.step = StepOf(Text(document, "step"));
    // Without a known step the other members are not used, and Load reports the file as no record.
    if (state.step == Step::None)
        return UpdateRunState();
    state.installation = Text(document, "installation");
    state.version = Text(document, "version");
    const auto tree = document.FindMember("tree");
    if (tree != document.MemberEnd() && tree->value.IsObject()) {
        bool deviceRead = false;
        bool inodeRead = false;
        const qulonglong device = Text(tree->value, "device").toULongLong(&deviceRead);
        const qulonglong inode = Text(tree->value, "inode").toULongLong(&inodeRead);
        // Half an identity could not be compared, so the tree stays unset unless both numbers were
        // read.
        if (deviceRead && inodeRead)
            state.tree = FolderId{static_cast<dev_t>(device), static_cast<ino_t>(inode)};
    }
    return state;
}

QByteArray UpdateRunState::ToJson() const
{
    QJsonObject root{
        {QStringLiteral("step"), NameOf(step)},
        {QStringLiteral("installation"), installation},
        {QStringLiteral("version"), version},
    };
    if (tree) {
        // As text: JSON numbers lose precision above 2^53.
        root.insert(QStringLiteral("tree"), QJsonObject{
                                                {QStringLiteral("device"), QString::number(qulonglong(tree->device))},
                                                {QStringLiteral("inode"), QString::number(qulonglong(tree->inode))},
                                            });
    }
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

bool UpdateRunState::Save(const QString& folder) const
{
    const QByteArray bytes = ToJson();
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failed or
    // interrupted save leaves the earlier record as it was.
    QSaveFile file(folder + QLatin1String(FileName));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        qWarning().noquote() << "update run state cannot be written:" << file.fileName() << file.errorString();
        return false;
    }
    return true;
}

bool UpdateRunState::Clear(const QString& folder)
{
    const QString path = folder + QLatin1String(FileName);
    const QFileInfo info(path);
    // Nothing to remove counts as success, while a dangling link still goes on to be removed.
    if (!info.exists() && !info.isSymLink())
        return true;
    if (QFile::remove(path))
        return true;
    qWarning().noquote() << "update run state cannot be removed:" << path;
    return false;
}

// False as well when no tree was recorded or the folder cannot be examined, since an absent
// identity never equals a recorded one.
bool UpdateRunState::Installed(const QString& folder, const QString& newVersion) const
{
    // Compared as text, so the folder must be spelled exactly as it was recorded.
    if (installation != folder || version != newVersion)
        return false;
    // Whether the switch was recorded or not, only the installation itself tells that it
    // still is the new tree: it may have been replaced since.
    return (step == Step::Switching || step == Step::Switched) && tree && IdOf(folder) == tree;
}

// Device and inode together identify a folder independently of its name: a rename within the file
// system keeps them, while a different folder put at the same path has others.
std::optional<UpdateRunState::FolderId> UpdateRunState::IdOf(const QString& folder)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(folder).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return std::nullopt;
    return FolderId{st.st_dev, st.st_ino};
}
