/*
 * Turns manifest text into queued actions. GetManifestContents delivers checked text,
 * ParseManifest cuts it into lines and keywords, and a keyword table picks the factory whose new
 * action parses its own arguments before the queue takes it. Two kinds of line expand into several
 * actions: a leading type "complete" pulls in the tree's precomplete list, and rmrfdir walks a
 * folder through add_dir_entries. Tokens are views into the caller's text, which must outlive the
 * parsing. An error stops the parse and leaves the actions appended so far in the queue.
 */
#include "Manifest.h"

#include "ActionQueue.h"
#include "AddFile.h"
#include "DirListing.h"
#include "PatchFile.h"
#include "RemoveDir.h"
#include "RemoveFile.h"
#include "UpdateCode.h"
#include "UpdateLog.h"
#include "UpdateWorkspace.h"

#include <QTextCodec>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A set of characters, not a sequence: after "a\r\nb" gives a, the leftover LF is skipped as a
// leading delimiter before b. Empty lines vanish the same way.
constexpr std::string_view kLineEnds = "\r\n";
constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kQuote = "\"";
const char* const kPreComplete = "precomplete";
// Real manifests hold a line per file of an installation: a few hundred KiB.
constexpr off_t kMaxManifestSize = off_t(16) << 20;

using Factory = std::unique_ptr<Action> (*)(UpdateWorkspace&);

// Nothrow new turns lack of memory for the action into a null pointer, which Append reports as
// NoActionMemory.
template <class T>
std::unique_ptr<Action> Make(UpdateWorkspace& workspace)
{
    return std::unique_ptr<Action>(new (std::nothrow) T(workspace));
}

struct Keyword
{
    std::string_view name;
    Factory make; // none: the line adds nothing
};

// "type" and "rmrfdir" are handled by the parser itself.
constexpr Keyword kManifestKeywords[] = {
    {"add", Make<AddFile>},          {"add-if", Make<AddIfFile>},     {"add-if-not", Make<AddIfNotFile>},
    {"patch", Make<PatchFile>},      {"patch-if", Make<PatchIfFile>}, {"remove", Make<RemoveFile>},
    {"rmdir", Make<RemoveDir>},
};

// The precomplete list may only remove: add is an unknown word here and ends the parse. The entry
// without a factory makes its line skipped rather than refused.
constexpr Keyword kPreCompleteKeywords[] = {
    {"remove", Make<RemoveFile>},
    {"rmdir", Make<RemoveDir>},
    {"remove-cc", nullptr},
};

template <size_t N>
const Keyword* Find(const Keyword (&table)[N], std::string_view name)
{
    for (const Keyword& keyword : table) {
        if (keyword.name == name)
            return &keyword;
    }
    return nullptr;
}

// Parsing comes before queueing, so the queue never receives an action whose arguments were
// refused; such an action is destroyed here.
int Append(Factory make, std::string_view& arguments, UpdateWorkspace& workspace, ActionQueue& queue)
{
    std::unique_ptr<Action> action = make(workspace);
    if (!action)
        return UpdateCode::NoActionMemory;
    const int rv = action->Parse(arguments);
    if (rv != UpdateCode::Ok)
        return rv;
    queue.Append(std::move(action));
    return UpdateCode::Ok;
}

// The manifest parses a path out of quotes; names from the tree go the same way.
int AppendForPath(Factory make, const std::string& path, UpdateWorkspace& workspace, ActionQueue& queue)
{
    // A quote inside the name would end the path early and name another file.
    if (path.find('"') != std::string::npos) {
        UpdateLog("add_dir_entries: path holds a double quote: " + path);
        return UpdateCode::ParseError;
    }
    // arguments only views this string, so quoted has to stay alive until Append returns.
    const std::string quoted = "\"" + path + "\"";
    std::string_view arguments = quoted;
    return Append(make, arguments, workspace, queue);
}

bool IsComment(std::string_view line)
{
    return line.front() == '#';
}

// Byte length of the character a UTF-8 text starts with.
size_t FirstCharacterLength(std::string_view text)
{
    const auto lead = static_cast<unsigned char>(text.front());
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

bool IsUtf8(const std::string& bytes)
{
    // The decoded text is thrown away; only the counters matter. invalidChars counts malformed
    // sequences, and remainingChars catches a character cut off at the end of the file.
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    QTextCodec::codecForMib(106)->toUnicode(bytes.data(), int(bytes.size()), &state);
    return state.invalidChars == 0 && state.remainingChars == 0;
}

} // namespace

// With a quote as delimiter, "a" "b" gives a; the next call gives the blank between the quotes,
// and the one after that gives b. A token is never empty, because adjacent delimiters are skipped
// together, so callers may use front() and back() on it.
std::optional<std::string_view> NextToken(std::string_view delimiters, std::string_view& position)
{
    const size_t start = position.find_first_not_of(delimiters);
    if (start == std::string_view::npos) {
        position = {};
        return std::nullopt;
    }
    const size_t end = position.find_first_of(delimiters, start);
    const std::string_view token = position.substr(start, end == std::string_view::npos ? end : end - start);
    position = end == std::string_view::npos ? std::string_view() : position.substr(end + 1);
    return token;
}

std::optional<std::string> get_valid_path(std::string_view& position, bool isFolder)
{
    const std::string rest(position);
    const auto token = NextToken(kQuote, position);
    if (!token) {
        UpdateLog("get_valid_path: unable to determine path: " + rest);
        return std::nullopt;
    }
    std::string path(*token);
    // Refuses one character followed by a colon, such as C:/x. The index counts bytes: after a
    // two-byte first character the colon stands at index 2.
    const size_t first = FirstCharacterLength(path);
    if (path.front() == '/' || path.front() == '\\' || (path.size() > first && path[first] == ':')) {
        UpdateLog("get_valid_path: path must be relative: " + path);
        return std::nullopt;
    }
    // The slash is required in the text but dropped from the result: "a/b/" becomes a/b. A lone
    // "/" was refused above, so pop_back cannot leave the path empty.
    if (isFolder) {
        if (path.back() != '/') {
            UpdateLog("get_valid_path: directory paths must have a trailing forward slash: " + path);
            return std::nullopt;
        }
        path.pop_back();
    }
    if (path.find("..") != std::string::npos) {
        UpdateLog("get_valid_path: paths must not contain '..': " + path);
        return std::nullopt;
    }
    // The system would end the name at a NUL, and a backslash is no separator here.
    if (path.find('\0') != std::string::npos) {
        UpdateLog("get_valid_path: paths must not contain a NUL character: " + path);
        return std::nullopt;
    }
    if (path.find('\\') != std::string::npos) {
        UpdateLog("get_valid_path: paths must not contain a backslash: " + path);
        return std::nullopt;
    }
    // "." or an empty name would make the action work on the tree root itself.
    for (std::string_view rest = path;;) {
        // For a/b this checks a, then b, and stops there because no slash is left. a//b fails on
        // the empty name in the middle, a/./b on the dot.
        const size_t slash = rest.find('/');
        const std::string_view name = rest.substr(0, slash);
        if (name.empty() || name == ".") {
            UpdateLog("get_valid_path: paths must not name the tree or contain empty or '.' names: " + path);
            return std::nullopt;
        }
        if (slash == std::string_view::npos)
            break;
        rest.remove_prefix(slash + 1);
    }
    return path;
}

std::optional<std::string> GetManifestContents(const fs::path& file)
{
    const std::string name = file.string();
    // Not through a link, and a pipe in the manifest's place cannot stall the update.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        UpdateLog("GetManifestContents: error opening manifest file: " + name);
        return std::nullopt;
    }
    struct Closer
    {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};

    // Type and size come from the open descriptor, so they describe the very file that is read
    // below, even if the path is replaced meanwhile.
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        UpdateLog("GetManifestContents: error stating manifest file: " + name);
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        UpdateLog("GetManifestContents: error opening manifest file: " + name);
        return std::nullopt;
    }
    if (st.st_size > kMaxManifestSize) {
        UpdateLog("GetManifestContents: manifest file too large: " + name);
        return std::nullopt;
    }
    std::string text(size_t(st.st_size), '\0');
    // read may deliver less than asked, so the loop runs until the size from fstat is reached. A
    // zero return before that means the file became shorter and is an error; bytes added later are
    // not read.
    for (size_t done = 0; done < text.size();) {
        const ssize_t got = ::read(fd, text.data() + done, text.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            UpdateLog("GetManifestContents: error reading manifest file: " + name);
            return std::nullopt;
        }
        done += size_t(got);
    }
    if (!IsUtf8(text)) {
        UpdateLog("GetManifestContents: manifest file is not UTF-8: " + name);
        return std::nullopt;
    }
    return text;
}

int ParseManifest(std::string_view text, UpdateWorkspace& workspace, ActionQueue& queue)
{
    bool firstLine = true;
    while (const auto line = NextToken(kLineEnds, text)) {
        if (IsComment(*line))
            continue;
        std::string_view arguments = *line;
        const auto keyword = NextToken(kBlanks, arguments);
        if (!keyword) {
            UpdateLog("DoUpdate: token not found in manifest");
            return UpdateCode::ParseError;
        }
        // Comment lines do not clear firstLine, so type may follow them. On any later line type is
        // not in the table and ends as an unknown token.
        const bool typeLine = firstLine && *keyword == "type";
        firstLine = false;
        if (typeLine) {
            const std::string type(NextToken(kQuote, arguments).value_or(std::string_view()));
            UpdateLog("UPDATE TYPE " + type);
            // The precomplete removals are queued here, ahead of the actions from the manifest's
            // own lines. Other types are only logged.
            if (type == "complete") {
                const int rv = AddPreCompleteActions(workspace, queue);
                if (rv != UpdateCode::Ok)
                    return rv;
            }
            continue;
        }
        if (*keyword == "rmrfdir") {
            const auto folder = get_valid_path(arguments, true);
            if (!folder)
                return UpdateCode::ParseError;
            // get_valid_path dropped the slash; add_dir_entries joins folder and name directly, so
            // it is put back.
            const int rv = add_dir_entries(*folder + "/", workspace, queue);
            if (rv != UpdateCode::Ok)
                return rv;
            continue;
        }
        const Keyword* known = Find(kManifestKeywords, *keyword);
        if (!known) {
            UpdateLog("DoUpdate: unknown token: " + std::string(*keyword));
            return UpdateCode::ParseError;
        }
        const int rv = Append(known->make, arguments, workspace, queue);
        if (rv != UpdateCode::Ok) {
            UpdateLog("DoUpdate: error parsing manifest line: " + std::string(*line));
            return rv;
        }
    }
    return UpdateCode::Ok;
}

int AddPreCompleteActions(UpdateWorkspace& workspace, ActionQueue& queue)
{
    const auto contents = GetManifestContents(workspace.Tree().root() / kPreComplete);
    // A list that cannot be read adds nothing and lets the update go on, whereas one that is read
    // but malformed fails the parse.
    if (!contents) {
        UpdateLog("AddPreCompleteActions: error getting contents of precomplete manifest");
        return UpdateCode::Ok;
    }
    std::string_view text = *contents;
    while (const auto line = NextToken(kLineEnds, text)) {
        if (IsComment(*line))
            continue;
        std::string_view arguments = *line;
        const auto keyword = NextToken(kBlanks, arguments);
        if (!keyword) {
            UpdateLog("AddPreCompleteActions: token not found in manifest");
            return UpdateCode::ParseError;
        }
        const Keyword* known = Find(kPreCompleteKeywords, *keyword);
        if (!known) {
            UpdateLog("AddPreCompleteActions: unknown token: " + std::string(*keyword));
            return UpdateCode::ParseError;
        }
        if (!known->make)
            continue;
        const int rv = Append(known->make, arguments, workspace, queue);
        if (rv != UpdateCode::Ok)
            return rv;
    }
    return UpdateCode::Ok;
}

// Works depth first: if a/ holds b/f and g, the queue may get a/b/f, a/b/, a/g and then a/. A
// folder comes after its content because a directory must be empty to be removed. Queued paths
// stay relative to the tree; absolute serves only to look at the disk.
int add_dir_entries(const std::string& folder, UpdateWorkspace& workspace, ActionQueue& queue)
{
    const auto absolute = workspace.Tree().Confine(folder, "add_dir_entries");
    if (!absolute)
        return UpdateCode::WriteFailed;
    // A link in the folder's place is not listed: its target is not part of the tree.
    struct stat st {};
    if (::lstat(absolute->c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return UpdateCode::Ok;

    auto listing = DirListing::open(*absolute);
    while (const char* name = listing->next()) {
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        const std::string path = folder + name;
        struct stat entry {};
        // lstat describes a link itself, so a link to a folder takes the file branch below. So
        // does an entry that cannot be examined.
        const bool isFolder = ::lstat((*absolute / name).c_str(), &entry) == 0 && S_ISDIR(entry.st_mode);
        if (isFolder) {
            const int rv = add_dir_entries(path + "/", workspace, queue);
            if (rv != UpdateCode::Ok) {
                UpdateLog("add_dir_entries error: " + path + ", err: " + std::to_string(rv));
                return rv;
            }
            continue;
        }
        const int rv = AppendForPath(Make<RemoveFile>, path, workspace, queue);
        if (rv != UpdateCode::Ok) {
            UpdateLog("add_dir_entries Parse error on recurse: " + path + ", err: " + std::to_string(rv));
            return rv;
        }
    }
    // The loop also ends when listing fails. Removals found until then stay queued, but the
    // folder's own removal is left out, and the caller carries on.
    if (listing->error() != DirListing::NoError) {
        UpdateLog("add_dir_entries: unable to list: " + folder + ", err: " + std::to_string(listing->error()));
        return UpdateCode::Ok;
    }
    const int rv = AppendForPath(Make<RemoveDir>, folder, workspace, queue);
    if (rv != UpdateCode::Ok)
        UpdateLog("add_dir_entries Parse error on close: " + folder + ", err: " + std::to_string(rv));
    return rv;
}
