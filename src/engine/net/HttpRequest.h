#pragma once
// HTTPS GET requests over libcurl, run on a worker thread and polled from the frame loop, so a slow or silent
// server never stalls a frame. Only https is spoken (redirects too), the peer and the host name are always
// verified, and an answer outside 200..299 is a failure whose body is never handed out. A request that is
// destroyed before it finished is aborted; its partly written file is removed.
//
//   auto request = HttpRequest::GetText(url, options);
//   while (!request->Poll()) co_await NextFrame();
//   if (request->Result() == HttpResult::SUCCESS) use(request->Text());
#include <atomic>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Threads.h"
#include "engine/scene/Routine.h"

namespace nimbrel {

enum class HttpResult { IN_PROGRESS, SUCCESS, CONNECTION_ERROR, HTTP_ERROR, RECEIVE_ERROR };

// "InProgress", "Success", "ConnectionError", "HttpError", "ReceiveError".
std::string_view HttpResultName(HttpResult result);

struct HttpRequestOptions {
    // PEM bundle of the authorities trusted for the server; empty trusts the system's store.
    std::string CertificateAuthorityFile;
    long ConnectTimeoutSeconds = 10;
    // A transfer slower than this many bytes per second for this long is given up (a trickling server).
    long LowSpeedBytesPerSecond = 512;
    long LowSpeedSeconds = 20;
    // The whole request, connection included; 0 sets no limit beyond the two above.
    long TotalTimeoutSeconds = 0;
    // A longer body is a failure.
    long long MaxBodyBytes = 64 * 1024;
};

class HttpRequest : public AsyncOperation {
public:
    // The body is kept in memory (Text()).
    static std::shared_ptr<HttpRequest> GetText(std::string url, HttpRequestOptions options);
    // The body goes to "<path>.part", renamed to `path` once the whole answer arrived.
    static std::shared_ptr<HttpRequest> GetFile(std::string url, std::string path,
                                                HttpRequestOptions options);

    ~HttpRequest() override;
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    // Main thread, once per frame: true once the request has finished (then IsDone() too).
    bool Poll();
    // Gives up the transfer; Poll() reports it finished soon after.
    void Abort();

    // Valid once Poll() returned true.
    HttpResult Result() const { return _result; }
    const std::string& Text() const { return _text; }
    long StatusCode() const { return _statusCode; }
    // libcurl's or our own description of a failure.
    const std::string& Error() const { return _error; }
    const std::string& Url() const { return _url; }

private:
    HttpRequest(std::string url, std::string path, HttpRequestOptions options);
    // One request's body sink and what libcurl made of it; defined beside Perform.
    struct Transfer;

    void Start();
    // The worker's whole request, step by step.
    void Perform();
    bool OpenBody(Transfer& transfer);
    void RunCurl(Transfer& transfer);
    void Judge(const Transfer& transfer);
    std::string FailureOf(const Transfer& transfer) const;
    void Settle(const Transfer& transfer);

    std::string _url;
    std::string _path;  // empty for text requests
    HttpRequestOptions _options;
    WorkerThread _worker;
    std::atomic<bool> _finished{false};
    std::atomic<bool> _abort{false};
    HttpResult _result = HttpResult::IN_PROGRESS;
    std::string _text;
    std::string _error;
    long _statusCode = 0;
};

}  // namespace nimbrel
