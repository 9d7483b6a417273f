/*
 * Checks the simulator data in a chain of routines polled once per frame: the local step works out
 * the recorded version and passes it to the server step, which either ends the check or starts the
 * download. A routine that runs to its end has either started the next one or reached Finish,
 * directly or through FinishFailedUpdate. The outcome travels in _problem and _keptOldData, which
 * are set before Finish so that the callbacks can read them. The installation alone runs on a
 * worker thread and answers through a shared Installation record.
 */
#include "core/SimDataDownloader.h"

#include <atomic>

#include "core/NimbrelPaths.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Threads.h"
#include "engine/io/FileSystem.h"

namespace nimbrel {
namespace {

constexpr const char* CLASS_NAME = "SimDataDownloader";
constexpr const char* SERVER_CHECK = "CheckServerVersionCoroutine";
constexpr const char* DOWNLOAD = "DownloadSimDataCoroutine";

// What the installation worker hands back to the download routine.
struct Installation {
    // Succeeded and Error are plain fields that the worker fills before it sets Done. The frame
    // loop may read them only after it has seen Done as true.
    std::atomic<bool> Done{false};
    bool Succeeded = false;
    std::string Error;
};

// Meant for results other than SUCCESS: whatever is not a connection error counts as the server's
// fault, so a SUCCESS passed in would come out as SERVER_ERROR too.
SimDataDownloader::Problem ProblemOf(HttpResult result) {
    return result == HttpResult::CONNECTION_ERROR ? SimDataDownloader::Problem::NO_NETWORK
                                                  : SimDataDownloader::Problem::SERVER_ERROR;
}

}  // namespace

void SimDataDownloader::Awake() {
    _instance = this;
}

void SimDataDownloader::OnDestroy() {
    // Awake overwrites _instance unconditionally, so an older downloader that goes later must
    // leave a newer one's registration alone.
    if (_instance.Get() == this) _instance.Reset();
}

bool SimDataDownloader::DoesSimDataExist() const {
    return FileSystem::DirectoryExists(NimbrelPaths::Root());
}

void SimDataDownloader::StartChecking(Callback success, Callback failed, Callback began) {
    if (began) began();
    _callbackSuccess = std::move(success);
    _callbackFailed = std::move(failed);
    _problem = Problem::NONE;
    _keptOldData = false;
    // The earlier check may be at any of its three stages. A routine left running would reach
    // Finish and call the new callbacks with the old check's outcome.
    StopRoutine(_localCheck);
    StopRoutine(_serverCheck);
    // Its routine frame owns a running installation's worker, so stopping waits for the files to settle.
    StopRoutine(_download);
    _localCheck = StartRoutine(CheckLocalVersionCoroutine());
}

void SimDataDownloader::Finish(bool success) {
    // The chosen callback is moved out and both members are emptied before it runs, so IsChecking
    // is already false inside it. Clearing them after the call would wipe callbacks stored by a
    // StartChecking made meanwhile. A moved-from std::function is not guaranteed to be empty,
    // hence the explicit resets.
    Callback callback = success ? std::move(_callbackSuccess) : std::move(_callbackFailed);
    _callbackSuccess = {};
    _callbackFailed = {};
    if (callback) callback();
}

void SimDataDownloader::FinishFailedUpdate(Problem problem, const std::string& reason) {
    _problem = problem;
    if (!DoesSimDataExist()) {
        Finish(false);
        return;
    }
    Log::Warning(Str(CLASS_NAME, " :: the update was not installed (", reason,
                     "); going on with the data on the device"));
    _keptOldData = true;
    Finish(true);
}

Routine SimDataDownloader::CheckLocalVersionCoroutine() {
    // -1 stands for no usable installation, while an unparsable version file gives 0. A server
    // version of 0 is therefore downloaded in the first case but not in the second.
    int localVersion = -1;
    co_await NextFrame();
    // Must come before the version file and the data folder are looked at: after a killed swap the
    // data may exist only as the old tree, and would otherwise count as missing and be downloaded
    // again.
    SimDataInstaller::RecoverInterruptedUpdate(SimDataInstaller::Locations::Current());
    const std::string versionFile = NimbrelPaths::GetSimDataVersionFilePath();
    if (FileSystem::FileExists(versionFile)) {
        co_await NextFrame();
        std::string text;
        FileSystem::ReadAllText(versionFile, text);
        if (!TryParseInt(text, localVersion)) localVersion = 0;
    }
    // A version file without its data would otherwise let start-up go on with nothing to fly.
    if (localVersion != -1 && !DoesSimDataExist()) {
        Log::Warning(Str(CLASS_NAME, " :: CheckLocalVersionCoroutine :: version ", localVersion,
                         " is recorded but the data folder is missing; downloading it afresh"));
        localVersion = -1;
    }
    StopRoutine(_serverCheck);
    _serverCheck = StartRoutine(CheckServerVersionCoroutine(localVersion));
}

Routine SimDataDownloader::CheckServerVersionCoroutine(int localVersion) {
    std::shared_ptr<HttpRequest> request = HttpRequest::GetText(_server.VersionUrl, _server.VersionOptions);
    while (!request->Poll()) co_await NextFrame();

    if (request->Result() != HttpResult::SUCCESS) {
        Log::Info(Str(CLASS_NAME, " :: ", SERVER_CHECK, " :: ", request->Url(), ": ", request->Error()));
        _problem = ProblemOf(request->Result());
        // No newer version is known at this point, so success is reported without setting
        // _keptOldData; _problem still records why the server gave no answer.
        if (DoesSimDataExist()) {
            Log::Info(Str(CLASS_NAME, " :: ", SERVER_CHECK,
                          " :: the data server is out of reach; going on with the data on the device"));
            Finish(true);
        } else {
            Log::Error(Str(CLASS_NAME, " :: ", SERVER_CHECK,
                           " :: Downloading SimData Version.txt file failed! Message: ",
                           HttpResultName(request->Result())));
            Finish(false);
        }
        co_return;
    }
    int serverVersion = 0;
    if (!TryParseInt(request->Text(), serverVersion)) {
        Log::Error(Str(CLASS_NAME, " :: ", SERVER_CHECK,
                       " :: Failed to parse the server's SimDataVersion.txt content!"));
        FinishFailedUpdate(Problem::SERVER_ERROR, "the server's version is unreadable");
        co_return;
    }
    // Only a strictly higher version is fetched: with 4 on the device, 5 starts a download, while
    // 4 or 3 keeps the data as it is. The callbacks stay pending, because the download routine
    // finishes the check.
    if (serverVersion > localVersion) {
        Log::Info(Str(CLASS_NAME, " :: ", SERVER_CHECK, " :: the server publishes version ", serverVersion,
                      ", the device holds ", localVersion, "; downloading"));
        StopRoutine(_download);
        _download = StartRoutine(DownloadSimDataCoroutine(serverVersion));
        co_return;
    }
    // Without data localVersion is normally -1, so this is reached when the server publishes -1 or
    // lower, or when the folder vanished while the request ran.
    if (!DoesSimDataExist()) {
        Log::Error(Str(CLASS_NAME, " :: ", SERVER_CHECK, " :: the server publishes version ", serverVersion,
                       " and the device holds no data"));
        _problem = Problem::SERVER_ERROR;
        Finish(false);
        co_return;
    }
    Finish(true);
}

Routine SimDataDownloader::DownloadSimDataCoroutine(int serverVersion) {
    const SimDataInstaller::Locations locations = SimDataInstaller::Locations::Current();
    {
        // The enclosing block drops the routine's hold on the request before the installer starts
        // on the same zip file.
        std::shared_ptr<HttpRequest> request =
            HttpRequest::GetFile(_server.PackageUrl, locations.Zip, _server.PackageOptions);
        while (!request->Poll()) co_await NextFrame();
        if (request->Result() != HttpResult::SUCCESS) {
            Log::Info(Str(CLASS_NAME, " :: ", DOWNLOAD, " :: ", request->Url(), ": ", request->Error()));
            Log::Error(Str(CLASS_NAME, " :: ", DOWNLOAD, " :: Downloading SimData.zip file failed! Message: ",
                           HttpResultName(request->Result())));
            FinishFailedUpdate(ProblemOf(request->Result()), request->Error());
            co_return;
        }
    }

    // Unpacking can take a while; the frames go on meanwhile. The worker owns nothing of the engine.
    // The routine's frame owns the worker, so a destroyed downloader waits for the files to be consistent.
    auto installation = std::make_shared<Installation>();
    WorkerThread worker;
    // A local copy, so that the worker never reads _zipLimits while SetZipLimits changes it on the
    // main thread.
    const ZipLimits limits = _zipLimits;
    bool started = worker.Start([installation, locations, serverVersion, limits] {
        installation->Succeeded =
            SimDataInstaller::Install(locations, serverVersion, limits, installation->Error);
        // Comes last, with release order: the acquire load in the wait loop then also sees
        // Succeeded and Error complete.
        installation->Done.store(true, std::memory_order_release);
    });
    // Without a thread nobody else would set Done, and the loop below would wait forever.
    // Succeeded stays false, so this case takes the same exit as a refused package.
    if (!started) {
        installation->Error = "no worker thread";
        installation->Done = true;
    }
    while (!installation->Done.load(std::memory_order_acquire)) co_await NextFrame();
    // Done is the worker's last statement, so the join waits only for the thread to exit and does
    // not hold up the frame.
    worker.Join();
    if (!installation->Succeeded) {
        Log::Error(Str(CLASS_NAME, " :: ", DOWNLOAD, " :: the downloaded SimData.zip was refused: ",
                       installation->Error, "; the data on the device is unchanged"));
        FinishFailedUpdate(Problem::REFUSED_PACKAGE, installation->Error);
        co_return;
    }
    Log::Info(Str(CLASS_NAME, " :: ", DOWNLOAD, " :: installed version ", serverVersion));
    Finish(true);
}

}  // namespace nimbrel
