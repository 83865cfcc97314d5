#include "platform/photos/Library.h"

#include "platform/device/DeviceStorage.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/Queue.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/dispatch/Timer.h"
#include "platform/foundation/IcuText.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NumericConversion.h"
#include "platform/foundation/UUID.h"
#include "platform/photos/AssetThumbnail.h"
#include "platform/photos/ChangeSet.h"
#include "platform/photos/FileStaging.h"
#include "platform/photos/IndexNote.h"
#include "platform/photos/LibraryFolders.h"
#include "platform/photos/StoredPath.h"
#include "platform/photos/LibraryRecovery.h"
#include "platform/photos/LibraryStore.h"
#include "platform/photos/ResourceInspector.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <exception>
#include <future>
#include <map>
#include <set>
#include <mutex>
#include <utility>

namespace photos {

namespace fs = std::filesystem;

namespace library {

constexpr const char* kStatusSetting = "authorizationStatus";
constexpr const char* kNextNumberSetting = "nextImageNumber";
constexpr const char* kDiskFullMessage =
    "There is not enough space on this device to open the photo library. Free some space and try again.";
constexpr const char* kSaveDiskFullMessage =
    "There is not enough space on this device to save to the photo library: the disk is full. Free some space and try "
    "again.";

// Why a save could not write into the library at `folder`: the folder, its index and its log, or
// the folders a save writes into, are there but cannot be written (a read-only file system or
// folder); where the library is not made yet, the nearest folder that is there cannot take it.
// Nothing when all can be written.
std::optional<std::string> unwritable(const fs::path& folder) {
    const auto refused = [](const fs::path& path) -> std::optional<std::string> {
        if (::access(path.c_str(), W_OK) == 0) return std::nullopt;
        const int code = errno;
        if (code != EROFS && code != EACCES && code != EPERM) return std::nullopt;
        return path.string() + ": " + std::strerror(code);
    };
    std::error_code ignored;
    if (!fs::exists(fs::symlink_status(folder, ignored))) {
        for (fs::path above = folder.parent_path(); !above.empty(); above = above.parent_path()) {
            if (fs::exists(above, ignored)) return refused(above);
            if (above == above.parent_path()) break;
        }
        return std::nullopt;
    }
    const std::string index = LibraryFolders::kIndexName;
    for (const fs::path& path : {folder, folder / index, folder / (index + "-wal"), folder / (index + "-shm"),
                                 folder / "originals", folder / "staging"}) {
        if (!fs::exists(fs::symlink_status(path, ignored))) continue;
        if (auto why = refused(path)) return why;
    }
    return std::nullopt;
}

bool hasEntries(const fs::path& directory) {
    std::error_code ignored;
    return fs::directory_iterator(directory, ignored) != fs::directory_iterator();
}

struct SharedLibrary {
    std::mutex mutex;
    std::shared_ptr<Library> library;
};

SharedLibrary& sharedLibrary() {
    static SharedLibrary instance;
    return instance;
}

struct QueueMaking {
    std::mutex mutex;
    Library::QueueMaker maker;
};

QueueMaking& queueMaking() {
    static QueueMaking instance;
    return instance;
}

std::shared_ptr<dispatch::Queue> makeQueue() {
    constexpr const char* kLabel = "photos.library";
    Library::QueueMaker maker;
    {
        auto& making = queueMaking();
        std::lock_guard lock(making.mutex);
        maker = making.maker;
    }
    if (maker) return maker(kLabel);
    return dispatch::Queue::serial(kLabel, dispatch::QualityOfService::utility);
}

// Completion handlers and observers run here, never on the library's own queue.
std::shared_ptr<dispatch::Queue> callbackQueue() {
    return dispatch::Queue::global(dispatch::QualityOfService::utility);
}

std::mutex& confirmationMutex() {
    static std::mutex mutex;
    return mutex;
}

Library::DeletionConfirmation& deletionConfirmation() {
    static Library::DeletionConfirmation confirmation;
    return confirmation;
}

// The installed confirmation when the change deletes assets and someone is to be asked first.
Library::DeletionConfirmation confirmationFor(const ChangeSet& changes) {
    if (changes.removals().empty()) return {};
    std::lock_guard lock(confirmationMutex());
    return deletionConfirmation();
}

// The answer a confirmation is handed: the first call counts, from any thread; later ones are
// ignored.
std::function<void(bool)> firstAnswerOnly(std::function<void(bool)> then) {
    auto answered = std::make_shared<std::atomic<bool>>(false);
    return [answered, then = std::move(then)](bool allowed) {
        if (!answered->exchange(true)) then(allowed);
    };
}

// Hands a change's outcome to its completion, on the callback queue.
void reportOutcome(const Library::CompletionHandler& completion, Outcome outcome) {
    if (!completion) return;
    callbackQueue()->async([completion, outcome = std::move(outcome)] { completion(outcome); });
}

foundation::Failure<ErrorCode> declinedDeletion() {
    return foundation::fail(ErrorCode::userDeclined, "the user did not allow the deletion");
}

bool isGranted(AuthorizationStatus status) {
    return status == AuthorizationStatus::authorized || status == AuthorizationStatus::limited;
}

std::optional<std::int64_t> parseInteger(const std::string& text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

bool isPrimary(ResourceType type) {
    return type == ResourceType::photo || type == ResourceType::photoProxy || type == ResourceType::video;
}

std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

std::string imageName(std::int64_t number, const std::string& extension) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%04lld", static_cast<long long>(number));
    return std::string("IMG_") + digits + "." + upper(extension);
}

// Names an adopted asset's resources that have no original name as the library names them: the
// asset's one stem ("IMG_0007") with each file's extension.
void nameUnnamed(LibraryRecovery::Adoption& adoption, const std::string& stem) {
    for (std::size_t i : adoption.unnamed) {
        auto& entry = adoption.row.resources[i];
        const auto dot = entry.fileName.rfind('.');
        entry.originalFilename = stem + "." + upper(dot == std::string::npos ? "dat" : entry.fileName.substr(dot + 1));
    }
}

// One asset of a change on its way in.
struct StagedAsset {
    LibraryStore::NewAsset row;
    // Resources (by position) whose original name the library gives once numbered.
    std::vector<std::size_t> unnamed;
    fs::path staged;
    fs::path destination;
};

}  // namespace library

std::shared_ptr<Library> Library::shared() {
    const fs::path folder = device::DeviceStorage::dataFolder() / "photos";
    auto& state = library::sharedLibrary();
    std::lock_guard lock(state.mutex);
    if (!state.library || state.library->folder() != folder) {
        state.library = std::make_shared<Library>(Key{}, folder);
    }
    return state.library;
}

void Library::resetShared() {
    std::shared_ptr<Library> library;
    {
        auto& state = library::sharedLibrary();
        std::lock_guard lock(state.mutex);
        library = std::move(state.library);
    }
    if (library && !library->queue_->isCurrent()) library->queue_->wait();
}

void Library::setQueueMaker(QueueMaker maker) {
    auto& making = library::queueMaking();
    std::lock_guard lock(making.mutex);
    making.maker = std::move(maker);
}

std::shared_ptr<Library> Library::openForReading() {
    return std::make_shared<Library>(Key{}, device::DeviceStorage::dataFolder() / "photos", true);
}

Library::Library(Key, fs::path folder, bool readOnly)
    : folder_(std::move(folder)),
      readOnly_(readOnly),
      queue_(library::makeQueue()) {
    open();
}

Library::~Library() {
    if (watchTimer_) watchTimer_->invalidate();
    if (!store_ || readOnly_) return;
    // Closing the index folds its log into it and removes the log: the note says what that
    // leaves, unless another hand has changed the index or the folders since it was written.
    // Closing touches only the index's files, so the folders are read once.
    std::optional<std::int64_t> count;
    std::uint64_t folders = 0;
    if (noteKept_ && !thoroughOpenWanted_) {
        folders = IndexNote::foldersOf(folder_);
        if (IndexNote::fingerprintOf(folder_, folders) == notedFingerprint_) count = store_->changeCount().optional();
    }
    store_.reset();
    if (count) IndexNote{*count, IndexNote::fingerprintOf(folder_, folders)}.write(folder_);
}

void Library::open() {
    if (readOnly_) return openReader(folder_ / "library.sqlite");
    if (const auto why = library::unwritable(folder_)) {
        // Shown as it is, and nothing saved into it: not a failure of the index.
        warn("the library cannot be written (" + *why + "); it is opened for reading only");
        readOnly_ = true;
        cannotBeWritten_ = true;
        return openReader(folder_ / LibraryFolders::kIndexName);
    }
    // Its folders and index files its own, before anything is listed, written or deleted there.
    if (const auto made = LibraryFolders::makeOwn(folder_); !made) {
        openError_ = made.error();
        warn("the library cannot be opened: " + made.error());
        return;
    }
    const fs::path databaseFile = folder_ / LibraryFolders::kIndexName;
    // What the note beside the index says against what is there, before opening the index
    // (which writes to it).
    const auto note = IndexNote::read(folder_);
    const std::uint64_t folders = IndexNote::foldersOf(folder_);
    const bool filesAsNoted = note && note->fingerprint == IndexNote::fingerprintOf(folder_, folders);
    const bool stagingLeft = library::hasEntries(folder_ / "staging");
    // Why this open reads the whole index and looks through the folders; empty for a normal
    // open, which reads only what it uses.
    std::string thorough;
    // The index cannot be used now: the library stays closed, with the reason.
    const auto cannotOpen = [&](const LibraryStore::Failure& failure) {
        store_.reset();
        openError_ = failure.code == LibraryStore::FailureKind::diskFull ? library::kDiskFullMessage : failure.message;
        warn("the library cannot be opened: " + failure.message);
    };
    // The index opened, with why this open must look through everything; read through once when
    // it must, so that damage shows now rather than at the first save.
    const auto openIndex = [&]() -> LibraryStore::Result<std::string> {
        auto opened = LibraryStore::open(databaseFile, folder_);
        if (!opened) return opened.failure();
        store_ = std::move(*opened);
        std::string why;
        if (store_->wasIncomplete()) {
            why = "the index is new or lacks a table";
        } else if (!note) {
            why = "there is no note of the index's last change beside it";
        } else {
            const auto count = store_->changeCount();
            if (!count) return count.failure();
            if (note->changeCount != *count) {
                why = "the index's changes are not the ones noted beside it";
            } else if (!filesAsNoted) {
                why = "the index or the folders of originals changed since the library noted them";
            } else if (stagingLeft) {
                why = "a save was cut short";
            }
        }
        if (!why.empty()) {
            if (auto checked = store_->check(); !checked) return checked.failure();
        }
        return why;
    };
    try {
        if (auto opened = openIndex()) {
            thorough = std::move(*opened);
        } else {
            store_.reset();
            const auto& failure = opened.failure();
            if (failure.code == LibraryStore::FailureKind::newerVersion) {
                // Written by a newer version: left exactly as it is, and nothing is saved into it.
                openError_ = failure.message;
                warn(failure.message + "; the library is read-only");
                return;
            }
            if (failure.code != LibraryStore::FailureKind::damaged) {
                // A full disk, an I/O error or a lock held elsewhere says nothing about the index:
                // it stays as it is, to be opened once it can be.
                const bool full = failure.code == LibraryStore::FailureKind::diskFull;
                openError_ = full ? library::kDiskFullMessage : failure.message;
                warn(std::string(full ? "the disk is full: " : "") + "the library's index cannot be opened now (" +
                     failure.message + "); it is kept as it is");
                return;
            }
            warn("the library's index is damaged (" + failure.message +
                 "); moving it aside and rebuilding it from the originals");
            const auto movedTo = LibraryRecovery::moveIndexAside(databaseFile);
            if (!movedTo) return cannotOpen(foundation::fail(LibraryStore::FailureKind::failed, movedTo.error()));
            warn("the damaged index is kept as " + movedTo->string());
            auto rebuilt = LibraryStore::open(databaseFile, folder_);
            if (!rebuilt) return cannotOpen(rebuilt.failure());
            store_ = std::move(*rebuilt);
            if (auto checked = store_->check(); !checked) return cannotOpen(checked.failure());
            thorough = "the index was damaged";
        }
        const auto saved = store_->setting(library::kStatusSetting);
        if (!saved) return cannotOpen(saved.failure());
        if (*saved) {
            if (const auto raw = library::parseInteger(**saved)) {
                status_ = authorization_status::fromRaw(foundation::exactCast<int>(*raw).value_or(-1)).value_or(status_);
            }
        }
        if (!thorough.empty()) {
            foundation::logMessage(foundation::LogLevel::Debug,
                                   "photos: checking the index against the folders of originals: " + thorough);
        }
        const bool removed = finishPendingRemovals();
        if (!thorough.empty()) {
            if (auto repaired = repairRows(); !repaired) return cannotOpen(repaired.failure());
        }
        if (auto corrected = correctShownSizes(); !corrected) return cannotOpen(corrected.failure());
        if (!thorough.empty()) {
            if (auto cleared = clearLeftovers(); !cleared) return cannotOpen(cleared.failure());
        }
        noteKept_ = true;
        // A normal open has changed only the index since it read the folders: the note takes
        // what it read then. Had another hand changed them meanwhile, the note would not match
        // them, and the next open would check everything, as it should.
        recordChangeCount(thorough.empty() && !removed ? std::optional<std::uint64_t>(folders) : std::nullopt);
    } catch (const std::exception& e) {
        // The file system's own failures while looking through the folders.
        store_.reset();
        openError_ = e.what();
        warn(std::string("the library cannot be opened: ") + e.what());
    }
}

void Library::openReader(const fs::path& databaseFile) {
    std::error_code ignored;
    if (!fs::exists(databaseFile, ignored)) {
        openError_ = "there is no photo library in " + folder_.string();
        return;
    }
    const auto cannotRead = [&](const LibraryStore::Failure& failure) {
        store_.reset();
        openError_ = failure.message;
        warn("the library cannot be read: " + failure.message);
    };
    auto opened = LibraryStore::open(databaseFile, folder_, LibraryStore::Access::readOnly);
    if (!opened) return cannotRead(opened.failure());
    store_ = std::move(*opened);
    const auto saved = store_->setting(library::kStatusSetting);
    if (!saved) return cannotRead(saved.failure());
    if (*saved) {
        if (const auto raw = library::parseInteger(**saved)) {
            status_ = authorization_status::fromRaw(foundation::exactCast<int>(*raw).value_or(-1)).value_or(status_);
        }
    }
}

// Written after the change's commit and not flushed: a note lost or torn by a crash differs from
// the index and costs one thorough open, nothing more.
void Library::recordChangeCount(std::optional<std::uint64_t> folders) {
    if (!noteKept_ || !store_) return;
    if (thoroughOpenWanted_) {
        noteKept_ = false;
        return;
    }
    if (const auto count = store_->changeCount()) {
        const IndexNote note{*count, folders ? IndexNote::fingerprintOf(folder_, *folders) : IndexNote::fingerprintOf(folder_)};
        if (note.write(folder_)) {
            notedFingerprint_ = note.fingerprint;
            return;
        }
        warn("cannot note the index's changes beside it; the next open checks the index");
    } else {
        warn("cannot note the index's changes: " + count.error());
    }
    noteKept_ = false;
    IndexNote::forget(folder_);
}

void Library::noteOutsideChanges() {
    if (!noteKept_ || IndexNote::fingerprintOf(folder_) == notedFingerprint_) return;
    // Another process or hand wrote to the index or the folders: what it did is not vouched for
    // by this library, so its note goes and the next open checks everything.
    noteKept_ = false;
    IndexNote::forget(folder_);
    foundation::logMessage(foundation::LogLevel::Debug,
                           "photos: the index or the folders were changed by another hand; the next open checks them");
}

void Library::wantThoroughOpen(const std::string& why) const {
    if (thoroughOpenWanted_.exchange(true)) return;
    IndexNote::forget(folder_);
    warn(why + "; the next open checks the index against the folders of originals");
}

void Library::warn(const std::string& text) {
    foundation::logMessage(foundation::LogLevel::Warning, "photos: " + text);
}

void Library::noteFailure(const LibraryStore::Failure& failure) const {
    if (failure.code == LibraryStore::FailureKind::damaged) wantThoroughOpen("the index is damaged (" + failure.message + ")");
}

foundation::Failure<ErrorCode> Library::saveFailure(const LibraryStore::Failure& failure) const {
    noteFailure(failure);
    if (failure.code == LibraryStore::FailureKind::diskFull) {
        return foundation::fail(ErrorCode::writeFailed, library::kSaveDiskFullMessage);
    }
    return foundation::fail(ErrorCode::databaseFailed, failure.message);
}

// Deletions whose index commit went through but whose folders did not all go: they go now.
bool Library::finishPendingRemovals() {
    const auto pending = store_->pendingRemovals();
    if (pending && pending->empty()) return false;
    const auto finished = pending ? finishRemovals(*pending) : LibraryStore::Result<void>(pending.failure());
    if (!finished) {
        noteFailure(finished.failure());
        // Still noted: the next open tries again.
        warn("cannot finish the deletions cut short (" + finished.error() + ")");
    }
    return true;
}

// Only an asset folder that no row names (nor is named after) is removed, and only one that is
// a folder inside originals: anything else the index names is forgotten and left where it is.
LibraryStore::Result<void> Library::finishRemovals(const std::vector<std::string>& pending) {
    const auto folders = store_->assetFolders();
    if (!folders) return folders.failure();
    std::set<std::string> inUse;
    for (const auto& [identifier, folder] : *folders) {
        if (auto spelt = StoredPath::assetFolder(folder)) inUse.insert(std::move(*spelt));
        if (auto named = StoredPath::namedFolder(identifier)) inUse.insert(std::move(*named));
    }
    std::vector<std::string> done;
    for (const auto& folder : pending) {
        std::error_code ignored;
        const auto spelt = StoredPath::assetFolder(folder);
        if (!spelt) {
            warn("not deleting \"" + folder + "\", which the index notes as a deletion to finish: it names no photo's folder");
            done.push_back(folder);
            continue;
        }
        const fs::path path = folder_ / *spelt;
        if (inUse.contains(*spelt) || !fs::exists(fs::symlink_status(path, ignored))) {
            done.push_back(folder);
            continue;
        }
        if (!StoredPath::isRealFolder(folder_, *spelt)) {
            warn("not deleting " + *spelt + ", which the index notes as a deletion to finish: it is not a folder of the library's");
            done.push_back(folder);
            continue;
        }
        if (const auto removed = foundation::FileSystem::remove(path)) {
            done.push_back(folder);
        } else {
            warn("cannot finish deleting " + *spelt + ": " + removed.error());
        }
    }
    return store_->forgetPendingRemovals(done);
}

// Every row is set against its folder. A folder is one photo's: the row the library named it
// after keeps it (otherwise the first row naming it), and another row naming it too gets the
// folder named after its own identifier. A row whose folder is not one of the library's (outside
// originals, a shard, a link) is never followed: it gets the folder named after it. A row whose
// files are damaged or missing is rebuilt from what its folder holds, keeping its identifier,
// favourite and albums; a row that can name no folder of its own at all is set aside.
LibraryStore::Result<void> Library::repairRows() {
    const auto checked = store_->rowsToCheck();
    if (!checked) return checked.failure();
    const auto& rows = *checked;
    if (rows.empty()) return {};
    std::vector<std::optional<std::string>> spelt;
    std::vector<std::optional<std::string>> named;
    std::map<std::string, std::size_t> owners;
    for (const auto& row : rows) {
        spelt.push_back(StoredPath::assetFolder(row.folder));
        named.push_back(StoredPath::namedFolder(row.identifier));
        if (named.back()) owners.emplace(*named.back(), spelt.size() - 1);
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (spelt[i]) owners.emplace(*spelt[i], i);
    }
    const auto owns = [&](const std::optional<std::string>& folder, std::size_t i) {
        return folder && owners.at(*folder) == i;
    };
    std::vector<std::string> repaired;
    std::vector<std::string> setAside;
    // The rows set right in one transaction.
    const auto rebuild = [&]() -> LibraryStore::Result<void> {
        if (auto begun = store_->begin(); !begun) return begun;
        std::int64_t number = 1;
        const auto saved = store_->setting(library::kNextNumberSetting);
        if (!saved) return saved.failure();
        if (*saved) number = library::parseInteger(**saved).value_or(1);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const auto& row = rows[i];
            std::error_code ignored;
            const auto filesThere = [&](const std::string& folder) {
                if (row.files.empty()) return false;
                return std::all_of(row.files.begin(), row.files.end(), [&](const auto& file) {
                    return StoredPath::isFileName(file.fileName) &&
                           fs::symlink_status(folder_ / folder / file.fileName, ignored).type() == fs::file_type::regular;
                });
            };
            std::string folder;
            if (owns(spelt[i], i) && StoredPath::isRealFolder(folder_, *spelt[i])) {
                folder = *spelt[i];
            } else if (owns(named[i], i) && StoredPath::isRealFolder(folder_, *named[i])) {
                folder = *named[i];
            } else {
                // No folder of its own is there: the row keeps (or gets) the one it is named
                // after, and follows nothing else.
                const auto home = owns(named[i], i) ? named[i] : owns(spelt[i], i) ? spelt[i] : std::nullopt;
                if (!home) {
                    if (auto removed = store_->remove(row.identifier); !removed) return removed.failure();
                    setAside.push_back(row.identifier + " (it named \"" + row.folder + "\")");
                } else if (*home != row.folder) {
                    if (auto moved = store_->setFolder(row.identifier, *home); !moved) return moved;
                    setAside.push_back(row.identifier + " (it named \"" + row.folder + "\"; it now names " + *home +
                                       ", which is not there)");
                }
                continue;
            }
            if (!row.broken && filesThere(folder)) {
                if (folder == row.folder) continue;
                if (auto moved = store_->setFolder(row.identifier, folder); !moved) return moved;
                repaired.push_back(folder);
                continue;
            }
            auto adoption = LibraryRecovery::adopt(folder_, folder, row.identifier);
            if (!adoption) {
                // Nothing in it can be read: the row is left as it is, on its own folder.
                if (folder != row.folder) {
                    if (auto moved = store_->setFolder(row.identifier, folder); !moved) return moved;
                }
                continue;
            }
            adoption->row.favorite = row.favorite;
            // The names the index still knows are kept; the others get a number of their own.
            std::erase_if(adoption->unnamed, [&](std::size_t at) {
                auto& entry = adoption->row.resources[at];
                const auto known = std::find_if(row.files.begin(), row.files.end(),
                                                [&](const auto& file) { return file.fileName == entry.fileName; });
                if (known == row.files.end() || known->originalFilename.empty()) return false;
                entry.originalFilename = known->originalFilename;
                return true;
            });
            // The others take the stem of a name that is kept ("IMG_0002"), or a new number.
            const auto kept = std::find_if(adoption->row.resources.begin(), adoption->row.resources.end(),
                                           [](const auto& entry) { return !entry.originalFilename.empty(); });
            if (!adoption->unnamed.empty()) {
                library::nameUnnamed(*adoption, kept != adoption->row.resources.end()
                                           ? fs::path(kept->originalFilename).stem().string()
                                           : fs::path(library::imageName(number++, "dat")).stem().string());
            }
            if (auto replaced = store_->replace(adoption->row); !replaced) return replaced;
            repaired.push_back(folder);
        }
        if (auto kept = store_->setSetting(library::kNextNumberSetting, std::to_string(number)); !kept) return kept;
        return store_->commit();
    };
    // What could not be done is left as it was.
    const auto keepAsTheyAre = [&](const std::string& why) {
        store_->rollback();
        warn("the index's damaged rows cannot be rebuilt (" + why + "); they are kept as they are");
    };
    try {
        if (const auto rebuilt = rebuild(); !rebuilt) {
            if (rebuilt.failure().code == LibraryStore::FailureKind::busy) {
                // Nothing is wrong with the rows' rebuilding: another program holds the index.
                // They wait, and the next open rebuilds them.
                store_->rollback();
                wantThoroughOpen("the index is busy (another program holds it), so its damaged rows wait to be rebuilt");
                return {};
            }
            keepAsTheyAre(rebuilt.error());
            return {};
        }
    } catch (const std::exception& e) {
        // The file system's own failures while reading the folders.
        keepAsTheyAre(e.what());
        return {};
    }
    for (const auto& folder : repaired) warn("rebuilt the index's row of " + folder + " from its files");
    for (const auto& row : setAside) warn("set aside the index's row of " + row);
    return {};
}

// Staged files of changes that never finished are cleared. Asset folders that no row names (a
// crash between their move into place and the commit, an index restored from an older copy or
// rebuilt) are adopted back into the index from their files; what cannot be adopted stays where
// it is, and so does a link. Originals are never deleted here.
LibraryStore::Result<void> Library::clearLeftovers() {
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder_ / "staging", ignored)) {
        fs::remove_all(entry.path(), ignored);
    }
    const auto indexed = store_->assetFolders();
    if (!indexed) return indexed.failure();
    std::set<std::string> known;
    for (const auto& [identifier, folder] : *indexed) known.insert(StoredPath::assetFolder(folder).value_or(folder));
    std::vector<std::string> links;
    const auto unindexed = LibraryRecovery::unindexedFolders(folder_, known, &links);
    for (const auto& link : links) warn("keeping " + link + " out of the library: it is a link, not a folder");
    if (unindexed.empty()) return {};
    std::vector<std::string> adopted;
    std::vector<std::string> kept;
    // The folders adopted in one transaction.
    const auto adopt = [&]() -> LibraryStore::Result<void> {
        if (auto begun = store_->begin(); !begun) return begun;
        std::int64_t number = 1;
        const auto saved = store_->setting(library::kNextNumberSetting);
        if (!saved) return saved.failure();
        if (*saved) number = library::parseInteger(**saved).value_or(1);
        for (const auto& folder : unindexed) {
            std::string identifier = LibraryRecovery::identifierFor(folder);
            const auto recorded = store_->folderOf(identifier);
            if (!recorded) return recorded.failure();
            if (*recorded) {
                // The asset's row names no folder of the library's that is there: this is its folder.
                const auto spelt = StoredPath::assetFolder(**recorded);
                if (!spelt || !StoredPath::isRealFolder(folder_, *spelt)) {
                    if (auto moved = store_->setFolder(identifier, folder); !moved) return moved;
                    adopted.push_back(folder);
                    continue;
                }
                identifier = foundation::UUID::random().string() + "/L0/001";
            }
            auto adoption = LibraryRecovery::adopt(folder_, folder, identifier);
            if (!adoption) {
                kept.push_back(folder);
                continue;
            }
            library::nameUnnamed(*adoption, fs::path(library::imageName(number++, "dat")).stem().string());
            if (auto inserted = store_->insert(adoption->row); !inserted) return inserted;
            adopted.push_back(folder);
        }
        if (auto noted = store_->setSetting(library::kNextNumberSetting, std::to_string(number)); !noted) return noted;
        return store_->commit();
    };
    // What could not be adopted stays where it is.
    const auto keepThem = [&](const std::string& why) {
        store_->rollback();
        warn("the folders of originals that the index does not name cannot be adopted (" + why +
             "); they are kept as they are");
    };
    try {
        if (const auto done = adopt(); !done) {
            keepThem(done.error());
            return {};
        }
    } catch (const std::exception& e) {
        // The file system's own failures while reading the folders.
        keepThem(e.what());
        return {};
    }
    for (const auto& folder : adopted) warn("adopted " + folder + " back into the library");
    for (const auto& folder : kept) {
        warn("keeping " + folder + ", which holds no photo or video the library can read");
    }
    return {};
}

AuthorizationStatus Library::authorizationStatus() const {
    std::lock_guard lock(mutex_);
    return status_;
}

AuthorizationStatus Library::authorizationStatus(AccessLevel accessLevel) const {
    const AuthorizationStatus status = authorizationStatus();
    // Limited access restricts reading only.
    if (accessLevel == AccessLevel::addOnly && status == AuthorizationStatus::limited) {
        return AuthorizationStatus::authorized;
    }
    return status;
}

void Library::setAuthorizationStatus(AuthorizationStatus status) {
    std::lock_guard lock(mutex_);
    status_ = status;
    if (!store_ || readOnly_) return;
    noteOutsideChanges();
    if (auto kept = store_->setSetting(library::kStatusSetting, std::to_string(static_cast<int>(status))); !kept) {
        noteFailure(kept.failure());
        warn("the authorisation status cannot be kept: " + kept.error());
    }
    recordChangeCount();
}

AuthorizationStatus Library::requestAnswer() const {
    std::lock_guard lock(mutex_);
    return answer_;
}

void Library::setRequestAnswer(AuthorizationStatus answer) {
    if (answer == AuthorizationStatus::notDetermined) {
        throw std::invalid_argument("the answer to an authorisation request must decide it");
    }
    std::lock_guard lock(mutex_);
    answer_ = answer;
}

void Library::requestAuthorization(AccessLevel accessLevel, AuthorizationHandler handler) {
    AuthorizationStatus answer;
    bool ask = false;
    {
        std::lock_guard lock(mutex_);
        ask = status_ == AuthorizationStatus::notDetermined;
        answer = answer_;
    }
    if (ask) setAuthorizationStatus(answer);
    const AuthorizationStatus status = authorizationStatus(accessLevel);
    if (handler) library::callbackQueue()->async([handler = std::move(handler), status] { handler(status); });
}

void Library::performChanges(ChangeBlock changes, CompletionHandler completion) {
    queue_->async([self = shared_from_this(), changes = std::move(changes), completion = std::move(completion)] {
        auto prepared = std::make_shared<ChangeSet>();
        if (auto ready = self->prepareChanges(changes, *prepared); !ready)
            return library::reportOutcome(completion, std::move(ready));
        const auto confirm = library::confirmationFor(*prepared);
        if (!confirm) return library::reportOutcome(completion, self->commitChanges(*prepared));
        // The question is asked without holding the queue: changes queued meanwhile (a photo
        // taken while it is up) are saved, and this one is queued again once answered.
        self->askInTurn({prepared, confirm, [self, prepared, completion](Outcome answer) {
                             library::reportOutcome(completion, answer ? self->commitChanges(*prepared) : std::move(answer));
                         }});
    });
}

void Library::askInTurn(DeletionQuestion question) {
    questions_.push_back(std::move(question));
    if (!questionOpen_) askNextQuestion();
}

void Library::askNextQuestion() {
    while (!questions_.empty()) {
        auto question = std::move(questions_.front());
        questions_.erase(questions_.begin());
        // A deletion asked for twice (a second press while the first question was up) finds its
        // photo gone once the first is allowed: nothing is left to ask about.
        if (const auto gone = goneRemoval(*question.changes)) {
            question.answered(foundation::fail(ErrorCode::invalidRequest, "the asset " + *gone + " is not in the photo library"));
            continue;
        }
        questionOpen_ = true;
        const auto count = question.changes->removals().size();
        question.confirm(count, library::firstAnswerOnly([self = shared_from_this(), answered = std::move(question.answered)](bool allowed) {
                             self->queue_->async([self, answered, allowed] {
                                 answered(allowed ? Outcome() : Outcome(library::declinedDeletion()));
                                 self->questionOpen_ = false;
                                 self->askNextQuestion();
                             });
                         }));
        return;
    }
}

std::optional<std::string> Library::goneRemoval(const ChangeSet& changes) {
    std::lock_guard lock(mutex_);
    if (!store_) return std::nullopt;
    for (const auto& identifier : changes.removals()) {
        // An index that cannot say leaves the question to be asked; the save tells what fails.
        if (const auto held = store_->contains(identifier); held && !*held) return identifier;
    }
    return std::nullopt;
}

Outcome Library::performChangesAndWait(ChangeBlock changes) {
    const bool mainThreadWaits = dispatch::Queue::main()->isCurrent();
    auto prepared = std::make_shared<ChangeSet>();
    Outcome outcome;
    DeletionConfirmation confirm;
    queue_->sync([&] {
        outcome = prepareChanges(changes, *prepared);
        if (!outcome) return;
        confirm = library::confirmationFor(*prepared);
        if (!confirm) outcome = commitChanges(*prepared);
    });
    if (!confirm) return outcome;
    // The main thread cannot wait for the user it would have to show the question to.
    if (mainThreadWaits) return library::declinedDeletion();
    // Asked in turn with the other deletions; saved on the queue once allowed.
    auto told = std::make_shared<std::promise<Outcome>>();
    auto saved = told->get_future();
    queue_->async([self = shared_from_this(), prepared, confirm, told] {
        self->askInTurn({prepared, confirm, [self, prepared, told](Outcome answer) {
                             told->set_value(answer ? self->commitChanges(*prepared) : std::move(answer));
                         }});
    });
    return saved.get();
}

Outcome Library::prepareChanges(const ChangeBlock& block, ChangeSet& changes) {
    if (!library::isGranted(authorizationStatus())) {
        return foundation::fail(ErrorCode::accessDenied, "the application has no access to the photo library");
    }
    if (cannotBeWritten_) return foundation::fail(ErrorCode::writeFailed, kCannotBeWrittenMessage);
    if (readOnly_) return foundation::fail(ErrorCode::invalidRequest, "the photo library is open for reading only");
    if (!store_) return foundation::fail(ErrorCode::databaseFailed, "the photo library is not available: " + openError_);

    try {
        ChangeSet::Scope scope(changes);
        if (block) block();
    } catch (const std::exception& e) {
        changes.seal();
        return foundation::fail(ErrorCode::changeBlockFailed, std::string("the change block failed: ") + e.what());
    } catch (...) {
        changes.seal();
        return foundation::fail(ErrorCode::changeBlockFailed, "the change block failed");
    }
    changes.seal();
    for (const auto& request : changes.creations()) {
        if (request->refusal()) {
            return foundation::fail(ErrorCode::changeBlockFailed, "the change block failed: " + *request->refusal());
        }
    }
    return {};
}

Outcome Library::commitChanges(ChangeSet& changes) {
    if (changes.empty()) return {};
    std::vector<std::string> removedFolders;
    std::vector<fs::path> movedSources;
    if (auto saved = save(changes, removedFolders, movedSources); !saved) return saved;
    recordOwnChanges(changes);

    // Saved: what was moved in and what was removed goes away. A failure here loses nothing; an
    // asset folder left behind is cleared when the library next opens.
    for (const auto& source : movedSources) {
        if (::unlink(source.c_str()) != 0 && errno != ENOENT) {
            warn("cannot remove the moved file " + source.string() + ": " + std::strerror(errno));
        }
    }
    std::vector<std::string> gone;
    for (const auto& folder : removedFolders) {
        if (const auto removed = foundation::FileSystem::remove(folder_ / folder)) gone.push_back(folder);
        else warn(removed.error());
    }
    {
        std::lock_guard lock(mutex_);
        if (!gone.empty()) {
            if (auto forgotten = store_->forgetPendingRemovals(gone); !forgotten) {
                // Still noted as pending: the next open finds the folders gone and forgets them.
                warn("cannot note the finished deletion: " + forgotten.error());
            }
        }
        recordChangeCount();
    }
    notify(changes);
    return {};
}

Outcome Library::save(ChangeSet& changes, std::vector<std::string>& removedFolders,
                      std::vector<fs::path>& movedSources) {
    const fs::path staging = folder_ / "staging" / foundation::UUID::random().string();
    const auto clearStaging = [&] {
        std::error_code ignored;
        fs::remove_all(staging, ignored);
    };

    {
        std::lock_guard lock(mutex_);
        noteOutsideChanges();
    }
    // Photos that wait for the index go in first, when it lets them.
    saveWaiting();

    // 1. Every new file into the staging folder, flushed, outside the index's lock.
    std::vector<library::StagedAsset> assets;
    // Fails at the first step that fails: nothing of the change is kept.
    const auto stage = [&]() -> foundation::Result<void, ErrorCode> {
        if (auto made = FileStaging::makeFolders(staging); !made) return made;
        for (const auto& request : changes.creations()) {
            const auto& resources = request->resources();
            if (resources.empty()) {
                return foundation::fail(ErrorCode::invalidRequest, "an asset needs at least one resource");
            }
            if (std::none_of(resources.begin(), resources.end(),
                             [](const auto& r) { return library::isPrimary(r.type); })) {
                return foundation::fail(ErrorCode::invalidRequest, "an asset needs a photo, photo proxy or video resource");
            }
            library::StagedAsset asset;
            auto& row = asset.row;
            row.localIdentifier = request->placeholderLocalIdentifier();
            const std::string uuid = row.localIdentifier.substr(0, row.localIdentifier.find('/'));
            row.folder = "originals/" + uuid.substr(0, 2) + "/" + uuid;
            asset.staged = staging / uuid;
            asset.destination = folder_ / row.folder;
            if (auto made = FileStaging::makeFolders(asset.staged); !made) return made;
            const bool image = std::any_of(resources.begin(), resources.end(),
                                           [](const auto& r) { return resource_type::isStill(r.type); });
            bool sized = false;
            bool depth = false;
            for (std::size_t i = 0; i < resources.size(); ++i) {
                const auto& resource = resources[i];
                LibraryStore::NewAsset::Resource entry;
                entry.type = static_cast<int>(resource.type);
                ResourceInspector::Result found;
                if (resource.data) {
                    if (resource.data->empty()) {
                        return foundation::fail(ErrorCode::invalidRequest, "resource " + std::to_string(i + 1) + " has no data");
                    }
                    found = ResourceInspector::inspect(*resource.data,
                                                       resource.options.originalFilename.value_or(""));
                } else {
                    const auto file = FileStaging::MappedFile::map(*resource.file);
                    if (!file) return file.failure();
                    found = ResourceInspector::inspect(file->bytes(), resource.file->filename().string());
                }
                entry.typeIdentifier = resource.options.uniformTypeIdentifier.value_or(found.typeIdentifier);
                if (entry.typeIdentifier.empty()) entry.typeIdentifier = found.typeIdentifier;
                entry.fileName =
                    std::to_string(i) + "." + ResourceInspector::extensionFor(entry.typeIdentifier);
                // A name is kept as text people read: bytes that are no UTF-8 (a file named on
                // another system) are not stored as given.
                if (resource.options.originalFilename && !resource.options.originalFilename->empty()) {
                    entry.originalFilename = foundation::icutext::sanitisedName(*resource.options.originalFilename);
                } else if (resource.file && !resource.staged) {
                    entry.originalFilename = foundation::icutext::sanitisedName(resource.file->filename().string());
                } else {
                    asset.unnamed.push_back(i);
                }
                if (resource.data) {
                    if (auto written = FileStaging::writeData(asset.staged / entry.fileName, *resource.data); !written)
                        return written;
                } else {
                    // A staged file was flushed by its writer: its link needs no flush of its own.
                    const auto filed = FileStaging::placeFile(*resource.file, asset.staged / entry.fileName,
                                                              resource.options.shouldMoveFile, resource.staged);
                    if (!filed) return filed;
                    if (resource.options.shouldMoveFile) movedSources.push_back(*resource.file);
                }
                if (resource.data) {
                    entry.fileSize = static_cast<std::int64_t>(resource.data->size());
                } else {
                    const fs::path placed = asset.staged / entry.fileName;
                    std::error_code status;
                    const auto size = fs::file_size(placed, status);
                    if (status) {
                        return foundation::fail(ErrorCode::writeFailed,
                                                "cannot read the size of " + placed.string() + ": " + status.message());
                    }
                    entry.fileSize = static_cast<std::int64_t>(size);
                }
                // The asset's size is that of its first still (or of its video, with its length).
                if (!sized && resource_type::isStill(resource.type)) {
                    row.pixelWidth = found.pixelWidth;
                    row.pixelHeight = found.pixelHeight;
                    depth = found.depthEffect;
                    sized = true;
                } else if (!sized && !image && resource.type == ResourceType::video) {
                    const auto movie = ResourceInspector::inspectMovie(asset.staged / entry.fileName);
                    row.pixelWidth = movie.pixelWidth;
                    row.pixelHeight = movie.pixelHeight;
                    row.duration = movie.duration;
                    sized = true;
                }
                row.resources.push_back(std::move(entry));
            }
            row.mediaType = static_cast<int>(image ? MediaType::image : MediaType::video);
            const bool live = image && std::any_of(resources.begin(), resources.end(), [](const auto& r) {
                                  return r.type == ResourceType::pairedVideo;
                              });
            // A still that carries depth is a depth-effect photo.
            row.mediaSubtypes = static_cast<std::uint32_t>((live ? MediaSubtype::photoLive : MediaSubtype::none) |
                                                           (depth ? MediaSubtype::photoDepthEffect : MediaSubtype::none));
            row.creationDate = request->creationDate().timeIntervalSince1970();
            row.location = request->location();
            row.favorite = request->isFavorite();
            row.burstIdentifier = request->burstIdentifier();
            assets.push_back(std::move(asset));
        }
        return {};
    };
    if (auto staged = stage(); !staged) {
        clearStaging();
        movedSources.clear();
        return staged.failure();
    }

    std::vector<std::string> removals;
    for (const auto& identifier : changes.removals()) {
        if (std::find(removals.begin(), removals.end(), identifier) == removals.end()) {
            removals.push_back(identifier);
        }
    }

    // 2. The index in one transaction; the staged folders moved into place before it commits.
    std::vector<fs::path> placed;
    std::lock_guard lock(mutex_);
    // Whether another program held the index past the wait for it.
    bool busy = false;
    const auto write = [&]() -> foundation::Result<void, ErrorCode> {
        if (auto begun = store_->begin(); !begun) {
            busy = begun.failure().code == LibraryStore::FailureKind::busy;
            return saveFailure(begun.failure());
        }
        std::int64_t number = 1;
        const auto saved = store_->setting(library::kNextNumberSetting);
        if (!saved) return saveFailure(saved.failure());
        if (*saved) number = library::parseInteger(**saved).value_or(1);
        for (auto& asset : assets) {
            for (std::size_t i : asset.unnamed) {
                auto& entry = asset.row.resources[i];
                const auto dot = entry.fileName.rfind('.');
                entry.originalFilename = library::imageName(number, entry.fileName.substr(dot + 1));
            }
            ++number;
            if (auto inserted = store_->insert(asset.row); !inserted) return saveFailure(inserted.failure());
        }
        if (auto noted = store_->setSetting(library::kNextNumberSetting, std::to_string(number)); !noted)
            return saveFailure(noted.failure());
        if (auto kept = keepForFetches(removals); !kept) return saveFailure(kept.failure());
        for (const auto& identifier : removals) {
            const auto folder = store_->remove(identifier);
            if (!folder) return saveFailure(folder.failure());
            if (!*folder) {
                return foundation::fail(ErrorCode::invalidRequest, "the asset " + identifier + " is not in the photo library");
            }
            // Only the asset's own folder goes, and only when it is one: a row naming anything
            // else (outside originals, a shard, another photo's folder, a link) loses its row alone.
            const auto spelt = StoredPath::assetFolder(**folder);
            std::error_code ignored;
            if (spelt && !fs::exists(fs::symlink_status(folder_ / *spelt, ignored))) continue;
            bool alone = spelt && StoredPath::isRealFolder(folder_, *spelt);
            if (alone) {
                const auto inUse = store_->folderInUse(*spelt);
                if (!inUse) return saveFailure(inUse.failure());
                alone = !*inUse;
            }
            if (!alone) {
                warn("deleting " + identifier + " leaves \"" + **folder +
                     "\" where it is: it is not a folder of that photo's alone");
                continue;
            }
            if (auto noted = store_->addPendingRemoval(*spelt); !noted) return saveFailure(noted.failure());
            removedFolders.push_back(*spelt);
        }
        if (auto applied = applyCollectionChanges(changes); !applied) return applied;
        if (auto bumped = store_->bumpChangeCount(); !bumped) return saveFailure(bumped.failure());
        std::set<fs::path> parents;
        for (const auto& asset : assets) {
            const fs::path parent = asset.destination.parent_path();
            if (const auto made = FileStaging::makeFolders(parent); !made) return made.failure();
            if (const auto moved = foundation::FileSystem::move(asset.staged, asset.destination); !moved) {
                return foundation::fail(ErrorCode::writeFailed, moved.error());
            }
            placed.push_back(asset.destination);
            parents.insert(parent);
        }
        for (const auto& parent : parents) FileStaging::syncDirectory(parent);
        if (auto committed = store_->commit(); !committed) {
            busy = committed.failure().code == LibraryStore::FailureKind::busy;
            return saveFailure(committed.failure());
        }
        return {};
    };
    // The change's new assets wait for the index, which another program holds: their folders go
    // to their places in originals (a change that fails leaves none there, so these are the
    // change's own), and their rows are added once the index is free; should the application end
    // first, the next open adopts the folders. False when a folder cannot be placed: the change
    // then fails as it would have. The index's lock is held.
    const auto waitForIndex = [&]() -> bool {
        std::set<fs::path> parents;
        for (const auto& asset : assets) {
            const fs::path parent = asset.destination.parent_path();
            if (std::find(placed.begin(), placed.end(), asset.destination) == placed.end()) {
                if (const auto made = FileStaging::makeFolders(parent); !made) return false;
                if (const auto moved = foundation::FileSystem::move(asset.staged, asset.destination); !moved) {
                    return false;
                }
                placed.push_back(asset.destination);
            }
            parents.insert(parent);
        }
        for (const auto& parent : parents) FileStaging::syncDirectory(parent);
        // The files' bytes are in place: the files given to be moved go.
        for (const auto& source : movedSources) {
            if (::unlink(source.c_str()) != 0 && errno != ENOENT) {
                warn("cannot remove the moved file " + source.string() + ": " + std::strerror(errno));
            }
        }
        movedSources.clear();
        for (const auto& request : changes.creations()) {
            if (request->thumbnail()) {
                AssetThumbnail::keep(AssetThumbnail::fileFor(folder_, request->placeholderLocalIdentifier()),
                                     *request->thumbnail());
            }
        }
        for (auto& asset : assets) waiting_.push_back({std::move(asset.row), std::move(asset.unnamed), asset.destination});
        warn(std::to_string(assets.size()) + " new asset(s) wait for the index, which another program holds; their files are kept in " +
             (folder_ / "originals").string());
        wantThoroughOpen("assets wait for the index");
        queueIndexRetry();
        return true;
    };
    const auto waiting = [] { return foundation::fail(ErrorCode::waitingForIndex, kWaitingForIndexMessage); };
    // New assets alone, which can wait for the index with their files in place.
    const bool creationsOnly = changes.removals().empty() && changes.favorites().empty() &&
                               changes.albumAdditions().empty() && changes.collectionCreations().empty();
    // Photos already wait for the index: this one waits behind them, without a wait of its own.
    if (creationsOnly && !waiting_.empty()) {
        if (waitForIndex()) {
            clearStaging();
            return waiting();
        }
    }
    foundation::Result<void, ErrorCode> written;
    try {
        written = write();
    } catch (const std::exception& e) {
        written = foundation::fail(ErrorCode::databaseFailed, e.what());
    }
    if (!written) {
        store_->rollback();
        if (busy && creationsOnly) {
            if (waitForIndex()) {
                clearStaging();
                return waiting();
            }
        }
        std::error_code ignored;
        for (const auto& folder : placed) fs::remove_all(folder, ignored);
        clearStaging();
        removedFolders.clear();
        movedSources.clear();
        // What the rollback left is the library's own doing.
        recordChangeCount();
        return written;
    }
    clearStaging();
    // The grid's pictures: a cache beside the index, kept once the save has landed and gone with
    // the assets removed (one that cannot be written is made again when the grid needs it).
    for (const auto& request : changes.creations()) {
        if (request->thumbnail()) {
            AssetThumbnail::keep(AssetThumbnail::fileFor(folder_, request->placeholderLocalIdentifier()), *request->thumbnail());
        }
    }
    for (const auto& identifier : removals) {
        std::error_code ignored;
        if (const auto kept = AssetThumbnail::fileFor(folder_, identifier); !kept.empty()) fs::remove(kept, ignored);
    }
    return {};
}

void Library::queueIndexRetry() {
    if (retryQueued_) return;
    retryQueued_ = true;
    dispatch::Clock::scheduleOnQueue(dispatch::Clock::now() + kIndexRetryInterval, queue_, [weak = weak_from_this()] {
        const auto self = weak.lock();
        if (!self) return;
        self->retryQueued_ = false;
        self->saveWaiting();
    });
}

void Library::saveWaiting() {
    if (waiting_.empty() || !store_) return;
    LibraryChange change;
    LibraryStore::Result<void> written;
    {
        std::lock_guard lock(mutex_);
        const auto write = [&]() -> LibraryStore::Result<void> {
            // Not waiting here: the clock brings the next try.
            if (auto begun = store_->begin(false); !begun) return begun;
            std::int64_t number = 1;
            const auto saved = store_->setting(library::kNextNumberSetting);
            if (!saved) return saved.failure();
            if (*saved) number = library::parseInteger(**saved).value_or(1);
            for (auto& asset : waiting_) {
                std::error_code ignored;
                // A folder taken away meanwhile has nothing left to add.
                if (fs::symlink_status(asset.folder, ignored).type() != fs::file_type::directory) continue;
                for (std::size_t i : asset.unnamed) {
                    auto& entry = asset.row.resources[i];
                    const auto dot = entry.fileName.rfind('.');
                    entry.originalFilename = library::imageName(number, entry.fileName.substr(dot + 1));
                }
                ++number;
                if (auto inserted = store_->insert(asset.row); !inserted) return inserted;
                change.insertedLocalIdentifiers.push_back(asset.row.localIdentifier);
            }
            if (auto noted = store_->setSetting(library::kNextNumberSetting, std::to_string(number)); !noted) return noted;
            if (auto bumped = store_->bumpChangeCount(); !bumped) return bumped;
            return store_->commit();
        };
        written = write();
        if (!written) store_->rollback();
    }
    if (!written) {
        change.insertedLocalIdentifiers.clear();
        if (written.failure().code == LibraryStore::FailureKind::busy) return queueIndexRetry();
        // Their folders stay where they are, for the next open to adopt.
        noteFailure(written.failure());
        warn("the assets that wait for the index cannot be added now (" + written.error() +
             "); the next open adopts them from their folders");
        waiting_.clear();
        return;
    }
    if (known_) {
        for (const auto& asset : waiting_) known_->favorites[asset.row.localIdentifier] = asset.row.favorite;
    }
    foundation::logMessage(foundation::LogLevel::Info,
                           "photos: the index is free again: " + std::to_string(change.insertedLocalIdentifiers.size()) +
                               " asset(s) that waited for it are in the library");
    waiting_.clear();
    if (!change.insertedLocalIdentifiers.empty()) notify(change);
}

void Library::notify(const ChangeSet& changes) {
    LibraryChange change;
    for (const auto& request : changes.creations()) {
        change.insertedLocalIdentifiers.push_back(request->placeholderLocalIdentifier());
    }
    for (const auto& [identifier, favorite] : changes.favorites()) change.changedLocalIdentifiers.push_back(identifier);
    for (const auto& [album, identifier] : changes.albumAdditions()) change.changedLocalIdentifiers.push_back(identifier);
    for (const auto& identifier : changes.removals()) {
        auto& removed = change.removedLocalIdentifiers;
        if (std::find(removed.begin(), removed.end(), identifier) == removed.end()) {
            removed.push_back(identifier);
        }
    }
    notify(change);
}

void Library::notify(const LibraryChange& change) {
    std::vector<std::weak_ptr<LibraryChangeObserver>> observers;
    {
        std::lock_guard lock(mutex_);
        std::erase_if(observers_, [](const auto& weak) { return weak.expired(); });
        observers = observers_;
    }
    for (const auto& weak : observers) {
        library::callbackQueue()->async([library = weak_from_this(), weak, change] {
            const auto self = library.lock();
            const auto observer = weak.lock();
            if (!self || !observer) return;
            bool registered = false;
            {
                std::lock_guard lock(self->mutex_);
                registered = std::any_of(self->observers_.begin(), self->observers_.end(),
                                         [&](const auto& entry) { return entry.lock() == observer; });
            }
            if (registered) observer->photoLibraryDidChange(change);
        });
    }
}

bool Library::canRead() const { return library::isGranted(authorizationStatus()) && store_ != nullptr; }

FetchResult Library::fetchAssets(const FetchOptions& options) const {
    LibraryStore::validate(options);
    if (!canRead()) return {};
    std::lock_guard lock(mutex_);
    auto entries = store_->fetchEntries(options);
    if (!entries) {
        noteFailure(entries.failure());
        warn(entries.error());
        return {};
    }
    auto rows = std::make_shared<FetchedRows>(std::move(*entries), rowReader());
    std::erase_if(fetches_, [](const auto& each) { return each.expired(); });
    fetches_.push_back(rows);
    return FetchResult(std::move(rows), assetQuery(options));
}

FetchedRows::Reader Library::rowReader() const {
    std::weak_ptr<const Library> weak = weak_from_this();
    return [weak](const std::vector<std::int64_t>& rows) -> std::vector<std::pair<std::int64_t, Asset>> {
        const auto self = weak.lock();
        if (!self) return {};
        std::lock_guard lock(self->mutex_);
        if (!self->store_) return {};
        auto assets = self->store_->assetsOfRows(rows);
        if (!assets) {
            self->noteFailure(assets.failure());
            warn(assets.error());
            return {};
        }
        return std::move(*assets);
    };
}

LibraryStore::Result<void> Library::keepForFetches(const std::vector<std::string>& identifiers) {
    std::erase_if(fetches_, [](const auto& each) { return each.expired(); });
    if (fetches_.empty() || identifiers.empty()) return {};
    std::vector<std::pair<std::int64_t, Asset>> leaving;
    for (const auto& identifier : identifiers) {
        auto found = store_->assetRow(identifier);
        if (!found) return found.failure();
        if (*found) leaving.push_back(std::move(**found));
    }
    for (const auto& each : fetches_) {
        if (const auto rows = each.lock()) rows->keep(leaving);
    }
    return {};
}

std::optional<Asset> Library::fetchAsset(const std::string& localIdentifier) const {
    if (!canRead()) return std::nullopt;
    std::lock_guard lock(mutex_);
    auto found = store_->asset(localIdentifier);
    if (!found) {
        noteFailure(found.failure());
        warn(found.error());
        return std::nullopt;
    }
    return std::move(*found);
}

foundation::Result<void, ErrorCode> Library::checkResourceReadable(const AssetResource& resource) const {
    if (!canRead()) return foundation::fail(ErrorCode::accessDenied, "the application has no access to the photo library");
    std::lock_guard lock(mutex_);
    const auto present = store_->contains(resource.assetLocalIdentifier());
    if (!present) {
        noteFailure(present.failure());
        return foundation::fail(ErrorCode::databaseFailed, present.error());
    }
    if (!*present) {
        return foundation::fail(ErrorCode::missingResource,
                                "the asset " + resource.assetLocalIdentifier() + " is not in the photo library");
    }
    return {};
}

foundation::Result<void, ErrorCode> Library::checkResourceFile(const AssetResource& resource) const {
    if (StoredPath::isRealFile(folder_, resource.file_)) return {};
    const std::string what = "a file of " + resource.assetLocalIdentifier() + " (" +
                             (resource.file_.empty() ? std::string("a path of the index that names none of the library's")
                                                     : resource.file_.string()) +
                             ") is missing or is not the library's";
    if (!readOnly_) wantThoroughOpen(what);
    return foundation::fail(ErrorCode::missingResource, what);
}

foundation::Result<foundation::Bytes, ErrorCode> Library::resourceData(const AssetResource& resource) const {
    if (auto readable = checkResourceReadable(resource); !readable) return readable.failure();
    if (auto file = checkResourceFile(resource); !file) return file.failure();
    auto bytes = foundation::FileSystem::readBytes(resource.file_);
    if (!bytes) return foundation::fail(ErrorCode::missingResource, bytes.error());
    return std::move(bytes).value();
}

foundation::Result<foundation::URL, ErrorCode> Library::resourceFileURL(const AssetResource& resource) const {
    if (auto readable = checkResourceReadable(resource); !readable) return readable.failure();
    if (auto file = checkResourceFile(resource); !file) return file.failure();
    return foundation::URL::fileURL(resource.file_);
}

void Library::setDeletionConfirmation(DeletionConfirmation confirmation) {
    std::lock_guard lock(library::confirmationMutex());
    library::deletionConfirmation() = std::move(confirmation);
}

void Library::registerChangeObserver(std::weak_ptr<LibraryChangeObserver> observer) {
    {
        std::lock_guard lock(mutex_);
        std::erase_if(observers_, [](const auto& weak) { return weak.expired(); });
        observers_.push_back(std::move(observer));
    }
    startWatchingForOutsideChanges();
}

void Library::unregisterChangeObserver(const std::shared_ptr<LibraryChangeObserver>& observer) {
    std::lock_guard lock(mutex_);
    std::erase_if(observers_, [&](const auto& weak) {
        const auto entry = weak.lock();
        return !entry || entry == observer;
    });
}

// ---- Changes saved by other processes ----------------------------------------------------------

void Library::startWatchingForOutsideChanges() {
    // A library read in place (another process's view) and one that did not open have nothing
    // to watch.
    if (readOnly_ || !store_) return;
    {
        std::lock_guard lock(mutex_);
        if (watchTimer_) return;
        std::weak_ptr<Library> weak = weak_from_this();
        watchTimer_ = dispatch::Timer::make(outsideChangeInterval, true, [weak](dispatch::Timer& timer) {
            const auto self = weak.lock();
            if (!self) return timer.invalidate();
            {
                std::lock_guard observersLock(self->mutex_);
                std::erase_if(self->observers_, [](const auto& each) { return each.expired(); });
                // Nobody listens: the timer stops until an observer registers again.
                if (self->observers_.empty()) {
                    timer.invalidate();
                    self->watchTimer_.reset();
                    return;
                }
            }
            self->queue_->async([weak] {
                if (const auto library = weak.lock()) library->lookForOutsideChanges();
            });
        });
    }
    // What the index holds now is the starting point: only later commits count as changes.
    queue_->async([weak = weak_from_this()] {
        if (const auto self = weak.lock()) self->lookForOutsideChanges();
    });
    std::shared_ptr<dispatch::Timer> timer;
    {
        std::lock_guard lock(mutex_);
        timer = watchTimer_;
    }
    if (timer) dispatch::RunLoop::main().add(timer);
}

void Library::lookForOutsideChanges() {
    IndexState now;
    // What the index holds now; false when no other connection has committed since the last look.
    const auto look = [&]() -> LibraryStore::Result<bool> {
        std::lock_guard lock(mutex_);
        const auto version = store_->dataVersion();
        if (!version) return version.failure();
        now.dataVersion = *version;
        if (known_ && known_->dataVersion == now.dataVersion) return false;
        auto favorites = store_->favoriteFlags();
        if (!favorites) return favorites.failure();
        auto memberships = store_->memberships();
        if (!memberships) return memberships.failure();
        now.favorites = std::move(*favorites);
        now.memberships = std::move(*memberships);
        return true;
    };
    const auto looked = look();
    if (!looked) {
        warn("cannot look at the index for other processes' changes: " + looked.error());
        return;
    }
    if (!*looked) return;
    if (!known_) {
        known_ = std::move(now);
        return;
    }
    LibraryChange change;
    for (const auto& [identifier, favorite] : now.favorites) {
        const auto before = known_->favorites.find(identifier);
        if (before == known_->favorites.end()) {
            change.insertedLocalIdentifiers.push_back(identifier);
        } else if (before->second != favorite) {
            change.changedLocalIdentifiers.push_back(identifier);
        }
    }
    for (const auto& [identifier, favorite] : known_->favorites) {
        if (!now.favorites.contains(identifier)) change.removedLocalIdentifiers.push_back(identifier);
    }
    for (const auto& [album, identifier] : now.memberships) {
        if (!known_->memberships.contains({album, identifier}) && now.favorites.contains(identifier) &&
            known_->favorites.contains(identifier)) {
            change.changedLocalIdentifiers.push_back(identifier);
        }
    }
    known_ = std::move(now);
    if (change.insertedLocalIdentifiers.empty() && change.removedLocalIdentifiers.empty() &&
        change.changedLocalIdentifiers.empty()) {
        return;
    }
    foundation::logMessage(foundation::LogLevel::Debug,
                           "photos: another process changed the library: " +
                               std::to_string(change.insertedLocalIdentifiers.size()) + " inserted, " +
                               std::to_string(change.removedLocalIdentifiers.size()) + " removed, " +
                               std::to_string(change.changedLocalIdentifiers.size()) + " changed");
    notify(change);
}

void Library::recordOwnChanges(const ChangeSet& changes) {
    if (!known_) return;
    auto& known = *known_;
    for (const auto& request : changes.creations()) known.favorites[request->placeholderLocalIdentifier()] = request->isFavorite();
    for (const auto& identifier : changes.removals()) {
        known.favorites.erase(identifier);
        std::erase_if(known.memberships, [&](const auto& pair) { return pair.second == identifier; });
    }
    for (const auto& [album, identifier] : changes.albumAdditions()) known.memberships.emplace(album, identifier);
    for (const auto& [identifier, favorite] : changes.favorites()) {
        if (const auto found = known.favorites.find(identifier); found != known.favorites.end()) found->second = favorite;
    }
}

}  // namespace photos
