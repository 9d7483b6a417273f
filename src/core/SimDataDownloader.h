#pragma once
// Keeps the simulator data on the device up to date with the data server. At start-up it compares the
// installed package version (SimDataVersion.txt beside the data root) with the one the server publishes,
// downloads and installs the package when the server's is higher, and then tells the start-up sequence
// whether it may go on: exactly one of the two callbacks runs, once. A failed or refused update never
// locks the pilot out of the data already on the device: start-up goes on with it (KeptOldData tells the
// start-up sequence to say so); only without data on the device is it a failure. LastProblem names what went
// wrong either way.
//
// Nothing the server sends is trusted as it stands: an error answer is never taken for the version or the
// package, the package is checked as a whole before it replaces anything (SimDataInstaller), and a slow or
// silent server ends in a failure after bounded waits instead of holding start-up forever. Requests and the
// installation run off the main thread and are polled once per frame.
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "core/SimDataInstaller.h"
#include "core/SimDataServer.h"
#include "engine/scene/Component.h"

namespace nimbrel {

class SimDataDownloader : public Component {
public:
    using Callback = std::function<void()>;
    // What kept the check from getting the server's data: the server out of reach, an error answer (or
    // an unreadable version), a package refused by the installer.
    enum class Problem { NONE, NO_NETWORK, SERVER_ERROR, REFUSED_PACKAGE };

    // The server is the build's unless another is handed in (a test's, a publisher's staging server).
    explicit SimDataDownloader(SimDataServer server = SimDataServer::OfThisBuild())
        : _server(std::move(server)) {}

    // The downloader of the running start-up; set when the component is created.
    static SimDataDownloader* Instance() { return _instance.Get(); }

    // Runs `began` at once, keeps the other two and starts the local version check (restarting a check that
    // still runs, download included; the callbacks of an earlier call are then dropped).
    void StartChecking(Callback success, Callback failed, Callback began = {});
    // The data root is a folder.
    bool DoesSimDataExist() const;
    bool IsChecking() const { return _callbackSuccess || _callbackFailed; }
    // Of the last finished check.
    Problem LastProblem() const { return _problem; }
    // The server published newer data that could not be had, and start-up goes on with the old.
    bool KeptOldData() const { return _keptOldData; }

    // Where the version and the package come from for the next check.
    void SetServer(SimDataServer server) { _server = std::move(server); }
    void SetZipLimits(ZipLimits limits) { _zipLimits = limits; }

    void Awake() override;
    void OnDestroy() override;

private:
    Routine CheckLocalVersionCoroutine();
    Routine CheckServerVersionCoroutine(int localVersion);
    Routine DownloadSimDataCoroutine(int serverVersion);
    void Finish(bool success);
    // A newer package that could not be had: the data on the device, if any, carries on.
    void FinishFailedUpdate(Problem problem, const std::string& reason);

    static inline Ref<SimDataDownloader> _instance;

    RoutineHandle _localCheck;
    RoutineHandle _serverCheck;
    RoutineHandle _download;
    Callback _callbackSuccess;
    Callback _callbackFailed;
    Problem _problem = Problem::NONE;
    bool _keptOldData = false;

    SimDataServer _server;
    ZipLimits _zipLimits;
};

}  // namespace nimbrel
