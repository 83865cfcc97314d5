#pragma once
// The photo library: assets and their files under the device's data folder, indexed by SQLite.
//
// Changes are made in change blocks (performChanges): the block runs on the library's own serial
// queue and makes requests (AssetCreationRequest, AssetChangeRequest); then the whole change is
// saved at once, or nothing of it is. New files are staged beside the library, the index is
// written in one transaction, the staged files are moved into place and the transaction
// commits; on any failure (the block throws, a resource file is missing or cannot be read or
// copied, a folder cannot be written) the staged files are removed, the transaction is rolled
// back, and files the change was to move stay where they were. Files left over by a crash are
// cleared when the library opens.
//
// Completion handlers and change observers run on a background queue, never on the library's.
// Reading (fetches, resource data) needs read access; changing needs any granted access.

#include "platform/foundation/URL.h"
#include "platform/photos/AccessLevel.h"
#include "platform/photos/AssetCollection.h"
#include "platform/photos/Asset.h"
#include "platform/photos/AuthorizationStatus.h"
#include "platform/photos/Error.h"
#include "platform/photos/FetchOptions.h"
#include "platform/photos/FetchResult.h"
#include "platform/photos/FetchedRows.h"
#include "platform/photos/LibraryChangeObserver.h"
#include "platform/photos/LibraryStore.h"

#include "platform/dispatch/Queue.h"
#include "platform/foundation/Bytes.h"
#include "platform/foundation/Result.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace dispatch {
class Timer;
}

namespace photos {

class ChangeSet;

class Library : public std::enable_shared_from_this<Library> {
    struct Key {};

public:
    using ChangeBlock = std::function<void()>;
    using CompletionHandler = std::function<void(Outcome outcome)>;
    using AuthorizationHandler = std::function<void(AuthorizationStatus status)>;

    // The library of the device's data folder (a "photos" folder inside it), opened on first use.
    // When the data folder has changed since, the library of the new folder.
    static std::shared_ptr<Library> shared();
    // Closes the shared library once its queued changes have run; the next shared() opens it
    // afresh.
    static void resetShared();
    // The library of the device's data folder as another process of the system (an extension)
    // reads it, opened afresh: it creates no folder and leaves alone the files of a save that the
    // owning process has under way. Changes to it fail and its authorisation status is the one
    // stored with the library. Empty (no assets) while the library does not exist.
    static std::shared_ptr<Library> openForReading();
    // Where each library opened from now on gets its serial queue (named by the label given); by
    // default a new queue with a thread of its own, as after setQueueMaker(nullptr). For a harness
    // that opens thousands of libraries one after another on threads it keeps.
    using QueueMaker = std::function<std::shared_ptr<dispatch::Queue>(std::string label)>;
    static void setQueueMaker(QueueMaker maker);

    Library(Key, std::filesystem::path folder, bool readOnly = false);
    ~Library();
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    const std::filesystem::path& folder() const { return folder_; }
    // Opened for reading only (another process's view, or a library whose files cannot be
    // written): it writes nothing, not even a cache.
    bool isReadOnly() const { return readOnly_; }
    // Whether a change can be saved at all: false when the library's folder, its index or the
    // folders a save writes into cannot be written (a read-only file system or home). The library
    // is then opened for reading, its photos shown, and every change fails with
    // kCannotBeWrittenMessage before anything is made.
    bool canBeWritten() const { return !cannotBeWritten_; }
    static constexpr const char* kCannotBeWrittenMessage =
        "The photo library cannot be written: its folder is read-only. Nothing can be saved into it.";

    // The status for read-write access.
    AuthorizationStatus authorizationStatus() const;
    AuthorizationStatus authorizationStatus(AccessLevel accessLevel) const;
    // Sets the status as the user would in the device's settings (tests and the host). Kept with
    // the library.
    void setAuthorizationStatus(AuthorizationStatus status);
    // What the user answers when asked (authorized unless set); notDetermined leaves the
    // question open.
    AuthorizationStatus requestAnswer() const;
    void setRequestAnswer(AuthorizationStatus answer);
    // Asks the user when the status is not determined, then calls `handler` on a background queue
    // with the status for the access level.
    void requestAuthorization(AccessLevel accessLevel, AuthorizationHandler handler);

    // Runs `changes` on the library's queue and saves what it requested, then calls `completion`
    // (which may be empty) on another queue with the outcome: success, or the failure with its code.
    void performChanges(ChangeBlock changes, CompletionHandler completion);
    // The same, waiting for the outcome. Throws std::logic_error when called on the library's
    // queue (from a change block).
    Outcome performChangesAndWait(ChangeBlock changes);

    // Empty without read access. Throws std::invalid_argument for an unknown sort key or an
    // unusable date.
    FetchResult fetchAssets(const FetchOptions& options = {}) const;
    // The asset with the identifier, if it is in the library and readable.
    std::optional<Asset> fetchAsset(const std::string& localIdentifier) const;
    // The bytes of a resource, or the failure: accessDenied, databaseFailed, missingResource when
    // the asset is gone or the file cannot be read.
    foundation::Result<foundation::Bytes, ErrorCode> resourceData(const AssetResource& resource) const;
    // Where the library keeps a resource's bytes, to be read in place (movies are streamed, not
    // loaded). Fails as resourceData() does; the file must not be changed.
    foundation::Result<foundation::URL, ErrorCode> resourceFileURL(const AssetResource& resource) const;

    // ---- Collections (empty without read access) ----
    // Smart albums in the library's order, or user albums; `subtype` any for all of the type.
    CollectionFetchResult fetchAssetCollections(AssetCollectionType type, AssetCollectionSubtype subtype) const;
    // The user's albums and folders at the top level, in the order they were made.
    CollectionFetchResult fetchTopLevelUserCollections() const;
    // The albums and folders inside a folder.
    CollectionFetchResult fetchCollections(const CollectionList& folder) const;
    // The assets of a collection: a user album in the order they were added, a smart album and a
    // transient collection in creation-date order, unless the options sort them. Throws as
    // fetchAssets(options) does.
    FetchResult fetchAssets(const AssetCollection& collection, const FetchOptions& options = {}) const;

    // ---- Confirming deletions ----
    // Who asks the user before a change that deletes assets is saved (the device's alert, set by
    // the host). It is called on the library's queue, once the change block has run, with the
    // number of assets to delete, and answers through `answer` from any thread (the first answer
    // counts); a refusal fails the change (userDeclined) and saves none of it. The queue does not
    // wait for the answer: changes asked for meanwhile are saved, and the deletion is queued once
    // allowed. Questions are asked one at a time, as the device asks them: a deletion asked for
    // while another's question is open is asked once that one is answered (and, when allowed,
    // saved); should an asset it deletes have gone by then, it fails unasked (invalidRequest).
    // A question closed without an answer must be answered false by whoever asked it.
    // Without one, deletions are saved unasked. A deletion waited for on the main thread
    // (performChangesAndWait) cannot be asked about there and is refused.
    using DeletionConfirmation = std::function<void(std::size_t count, std::function<void(bool allowed)> answer)>;
    static void setDeletionConfirmation(DeletionConfirmation confirmation);

    // Observers are held weakly and told of each saved change that inserted or removed assets.
    // Changes that another process saves to the same library reach them too: while any observer
    // is registered, a timer on the main run loop has the library look at its index every
    // `outsideChangeInterval` seconds of the clock, and when another process has committed since,
    // the observers hear the assets it inserted, removed, (un)favourited or added to albums, as
    // one change.
    static constexpr double outsideChangeInterval = 1.0;
    void registerChangeObserver(std::weak_ptr<LibraryChangeObserver> observer);
    void unregisterChangeObserver(const std::shared_ptr<LibraryChangeObserver>& observer);

    // ---- When another program holds the index ----
    // A change of new assets alone that cannot get at the index (another program holds its write
    // lock past the wait for it) is not lost: its files are put in their places in the library's
    // folders, its completion is told waitingForIndex (with kWaitingForIndexMessage), and the
    // library tries again every kIndexRetryInterval seconds of the clock, adding the assets as
    // soon as the index lets it and telling the observers then. Later new assets wait behind
    // them. Should the application end first, the next open adopts the folders.
    static constexpr double kIndexRetryInterval = 1.0;
    static constexpr const char* kWaitingForIndexMessage =
        "The photo library is busy: another program is using it. The photo is kept and is added to the library "
        "as soon as it is free.";

private:
    // Fails unless the application may read the library and the resource's asset is in it.
    foundation::Result<void, ErrorCode> checkResourceReadable(const AssetResource& resource) const;
    // Fails (missingResource) unless the resource's file is a regular file of one of the
    // library's asset folders, reached without a link; a file found missing has the next open
    // rebuild the asset from what its folder holds.
    foundation::Result<void, ErrorCode> checkResourceFile(const AssetResource& resource) const;

    void open();
    void openReader(const std::filesystem::path& databaseFile);
    // Fails only when the index cannot be read to begin with (the open then fails); a failure
    // while it adopts folders leaves them as they are.
    LibraryStore::Result<void> clearLeftovers();
    // Whether there were any: their folders may have gone.
    bool finishPendingRemovals();
    LibraryStore::Result<void> finishRemovals(const std::vector<std::string>& pending);
    // Fails as clearLeftovers() does; a failure while it rebuilds rows keeps them as they are.
    LibraryStore::Result<void> repairRows();
    // Once per index: rows of stills saved with the picture's size before it was turned (HEIF,
    // PNG) get the size as shown; nothing else in them changes. Fails only when the index cannot
    // say whether that was done; a failure while correcting is tried again at the next open.
    LibraryStore::Result<void> correctShownSizes();
    // Notes beside the index what it and the folders of originals look like after a change of the
    // library's own (IndexNote), unless another hand changed them since the last note: then the
    // note is gone, and stays gone until the next open has checked everything. The index's lock
    // is held, or the library is opening. With `folders`, the folders of originals as
    // IndexNote::foldersOf read them since the library last changed them.
    void recordChangeCount(std::optional<std::uint64_t> folders = std::nullopt);
    // Called before the library changes anything: finds whether another hand changed the index or
    // the folders since the last note, and if so drops the note. The index's lock is held.
    void noteOutsideChanges();
    // Makes the next open check the index against the folders (from any thread): a resource's
    // file is missing, or the index reported damage.
    void wantThoroughOpen(const std::string& why) const;
    // wantThoroughOpen() when `failure` is the index reporting damage.
    void noteFailure(const LibraryStore::Failure& failure) const;
    // What a change's completion is told of a failure of the index while it saves (the failure
    // noted first): a full disk, or the index's own message.
    foundation::Failure<ErrorCode> saveFailure(const LibraryStore::Failure& failure) const;
    // A warning of the library's in the log.
    static void warn(const std::string& text);
    // A change in two steps on the library's queue, with the user asked between them when it
    // deletes assets: the block run into `changes` (or why it cannot run), then the change saved.
    Outcome prepareChanges(const ChangeBlock& block, ChangeSet& changes);
    Outcome commitChanges(ChangeSet& changes);
    Outcome save(ChangeSet& changes, std::vector<std::string>& removedFolders,
                              std::vector<std::filesystem::path>& movedSources);
    // ---- Assets that wait for the index (on the library's queue) ----
    // Adds the waiting assets to the index when it is free, without waiting for it; tries again on
    // the clock when it is not.
    void saveWaiting();
    void queueIndexRetry();
    void notify(const ChangeSet& changes);
    void notify(const LibraryChange& change);
    // ---- Changes of other processes (on the library's queue) ----
    void startWatchingForOutsideChanges();
    void lookForOutsideChanges();
    // Keeps what the library knows of its index in step with a change it saved itself.
    void recordOwnChanges(const ChangeSet& changes);
    bool canRead() const;
    // Reads the rest of the assets of a fetch as they are asked for (holds the library weakly).
    FetchedRows::Reader rowReader() const;
    // Hands the fetches still held the assets about to be removed, as they are; the index's lock
    // is held.
    LibraryStore::Result<void> keepForFetches(const std::vector<std::string>& identifiers);
    // The query of a fetch, run again for change details (holds the library weakly).
    std::shared_ptr<const FetchResult::Query> assetQuery(const FetchOptions& options) const;
    std::vector<Asset> collectionAssets(const AssetCollection& collection, const FetchOptions& options) const;
    // Saves the albums, memberships and favourites of a change; the index's lock is held. Fails
    // with what the change's completion is told.
    foundation::Result<void, ErrorCode> applyCollectionChanges(const ChangeSet& changes);

    const std::filesystem::path folder_;
    // Both set by the constructor alone.
    bool readOnly_;
    bool cannotBeWritten_ = false;
    std::shared_ptr<dispatch::Queue> queue_;
    mutable std::mutex mutex_;
    std::unique_ptr<LibraryStore> store_;
    std::string openError_;
    AuthorizationStatus status_ = AuthorizationStatus::notDetermined;
    AuthorizationStatus answer_ = AuthorizationStatus::authorized;
    std::vector<std::weak_ptr<LibraryChangeObserver>> observers_;
    // The fetches of the index still held somewhere, which read their assets as they are shown;
    // guarded by mutex_.
    mutable std::vector<std::weak_ptr<FetchedRows>> fetches_;

    // Whether the note beside the index is this library's own (written at open, and after each of
    // its changes since) and the fingerprint it holds; guarded by mutex_ after the open.
    bool noteKept_ = false;
    std::uint64_t notedFingerprint_ = 0;
    // Set once something has shown that the next open must check everything.
    mutable std::atomic<bool> thoroughOpenWanted_{false};

    // What the index held when last looked at, so that another process's commits can be told
    // apart; read and written on the library's queue only.
    struct IndexState {
        std::int64_t dataVersion = 0;
        std::map<std::string, bool> favorites;
        std::set<std::pair<std::string, std::string>> memberships;
    };
    std::optional<IndexState> known_;
    // New assets whose files are in place and whose rows wait for the index, in the order they
    // came; read and written on the library's queue only, as is whether a try is queued.
    struct WaitingAsset {
        LibraryStore::NewAsset row;
        // Resources (by position) whose original name the library gives once numbered.
        std::vector<std::size_t> unnamed;
        std::filesystem::path folder;
    };
    std::vector<WaitingAsset> waiting_;
    bool retryQueued_ = false;

    // ---- Deletion questions, one at a time (on the library's queue) ----
    // A deletion waiting for its question: the change, who asks, and what follows the answer
    // (a success when allowed, else why not), on the library's queue.
    struct DeletionQuestion {
        std::shared_ptr<ChangeSet> changes;
        DeletionConfirmation confirm;
        std::function<void(Outcome answer)> answered;
    };
    // Asks now when no question is open, else once the questions before it are answered.
    void askInTurn(DeletionQuestion question);
    void askNextQuestion();
    // The first asset the change deletes that the library no longer holds.
    std::optional<std::string> goneRemoval(const ChangeSet& changes);
    std::vector<DeletionQuestion> questions_;
    bool questionOpen_ = false;

    // The main run loop's timer that looks for outside changes; guarded by mutex_.
    std::shared_ptr<dispatch::Timer> watchTimer_;
};

}  // namespace photos
