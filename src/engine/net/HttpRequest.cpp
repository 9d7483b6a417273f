/*
 * Each request runs one libcurl GET on its own worker thread, and the frame loop learns of its end
 * through Poll. Perform takes it through fixed steps: open the sink, transfer, close the file,
 * judge the outcome, then keep or drop the body. The worker writes the result, text, error and
 * status without a lock, so they may be read only after _finished has been seen and the thread
 * joined. _abort carries the opposite signal, from the owner to the callbacks inside the transfer.
 */
#include "engine/net/HttpRequest.h"

#include <curl/curl.h>

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "engine/core/Log.h"

namespace nimbrel {
namespace {

constexpr long MAX_REDIRECTS = 5;
constexpr const char* PART_SUFFIX = ".part";

// Global setup has to be over before a handle is made; call_once makes simultaneous first requests
// wait for the same setup.
void InitializeCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// What the write callback fills: memory or a file, never more than the allowed body.
struct Sink {
    std::string* Text = nullptr;
    std::FILE* File = nullptr;
    long long Written = 0;
    long long Limit = 0;
    bool TooLarge = false;
    bool WriteFailed = false;
    const std::atomic<bool>* Abort = nullptr;
};

// Returning less than was offered makes libcurl end the transfer with a write error. The flags set
// here keep the real reason for FailureOf.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    size_t bytes = size * count;
    if (sink->Abort->load()) return 0;
    // Tested before anything is stored, so the sink never exceeds the limit. With Limit 65536 and
    // Written 65000, a chunk of 536 bytes is kept and one of 537 is refused whole. This also
    // bounds answers that announce no length.
    if (sink->Written + static_cast<long long>(bytes) > sink->Limit) {
        sink->TooLarge = true;
        return 0;
    }
    if (sink->File) {
        if (std::fwrite(data, 1, bytes, sink->File) != bytes) {
            sink->WriteFailed = true;
            return 0;
        }
    } else {
        sink->Text->append(data, bytes);
    }
    sink->Written += static_cast<long long>(bytes);
    return bytes;
}

// A nonzero return cancels the transfer. libcurl calls this even while no data arrives, so an
// abort is noticed with a silent server too, where WriteBody would not run.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(user)->load() ? 1 : 0;
}

// Timeouts are not listed because their meaning depends on whether a status had arrived; Judge
// decides that case.
bool IsConnectionFailure(CURLcode code) {
    switch (code) {
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_CONNECT:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT:
        case CURLE_TOO_MANY_REDIRECTS:
            return true;
        default:
            return false;
    }
}

// Flushed and closed; false if any of the body failed to reach the disk. No file is fine.
bool CloseFile(std::FILE* file) {
    if (!file) return true;
    bool ok = std::fflush(file) == 0 && !std::ferror(file);
    // fclose stands left of && so the handle is released even when the flush has already failed.
    return std::fclose(file) == 0 && ok;
}

void RemoveQuietly(const std::string& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

}  // namespace

std::string_view HttpResultName(HttpResult result) {
    switch (result) {
        case HttpResult::IN_PROGRESS:
            return "InProgress";
        case HttpResult::SUCCESS:
            return "Success";
        case HttpResult::CONNECTION_ERROR:
            return "ConnectionError";
        case HttpResult::HTTP_ERROR:
            return "HttpError";
        case HttpResult::RECEIVE_ERROR:
            return "ReceiveError";
    }
    return "Unknown";
}

std::shared_ptr<HttpRequest> HttpRequest::GetText(std::string url, HttpRequestOptions options) {
    // The constructor is private, which rules out make_shared. The empty path is what marks a text
    // request in the later steps.
    std::shared_ptr<HttpRequest> request(new HttpRequest(std::move(url), {}, std::move(options)));
    request->Start();
    return request;
}

std::shared_ptr<HttpRequest> HttpRequest::GetFile(std::string url, std::string path,
                                                  HttpRequestOptions options) {
    std::shared_ptr<HttpRequest> request(
        new HttpRequest(std::move(url), std::move(path), std::move(options)));
    request->Start();
    return request;
}

HttpRequest::HttpRequest(std::string url, std::string path, HttpRequestOptions options)
    : _url(std::move(url)), _path(std::move(path)), _options(std::move(options)) {}

HttpRequest::~HttpRequest() {
    // Must precede Join, which would otherwise wait for the whole transfer. The join itself is
    // needed because the worker uses this object's members.
    _abort = true;
    _worker.Join();
}

void HttpRequest::Start() {
    InitializeCurlOnce();
    if (!_worker.Start([this] {
            Perform();
            // Stored last, with release order, so that a Poll seeing true also sees everything
            // Perform wrote.
            _finished.store(true, std::memory_order_release);
        })) {
        // Without a worker nobody else would set _finished, so the failure is recorded here and
        // the next Poll reports it.
        _result = HttpResult::CONNECTION_ERROR;
        _error = "no worker thread";
        _finished = true;
    }
}

bool HttpRequest::Poll() {
    if (IsDone()) return true;
    if (!_finished.load(std::memory_order_acquire)) return false;
    _worker.Join();
    Complete();
    return true;
}

void HttpRequest::Abort() {
    _abort = true;
}

struct HttpRequest::Transfer {
    Sink Body;
    std::string PartPath;  // empty for text requests
    // Starts as a failure: if no curl handle can be made, RunCurl returns early and Judge reports
    // RECEIVE_ERROR instead of success.
    CURLcode Code = CURLE_FAILED_INIT;
    char CurlError[CURL_ERROR_SIZE] = {};
    bool FileOk = true;
};

void HttpRequest::Perform() {
    Transfer transfer;
    if (!OpenBody(transfer)) return;
    RunCurl(transfer);
    // Closed before judging, since buffered data may fail to reach the disk only now, and before
    // Settle renames or removes the file.
    transfer.FileOk = CloseFile(transfer.Body.File);
    Judge(transfer);
    Settle(transfer);
}

bool HttpRequest::OpenBody(Transfer& transfer) {
    Sink& sink = transfer.Body;
    sink.Text = &_text;
    sink.Limit = _options.MaxBodyBytes;
    sink.Abort = &_abort;
    if (_path.empty()) return true;
    transfer.PartPath = _path + PART_SUFFIX;
    std::error_code ec;
    // The error code is not examined; a missing directory shows up as the failed fopen below.
    std::filesystem::create_directories(std::filesystem::path(_path).parent_path(), ec);
    sink.File = std::fopen(transfer.PartPath.c_str(), "wb");
    if (sink.File) return true;
    _result = HttpResult::RECEIVE_ERROR;
    _error = Str("could not write '", transfer.PartPath, "'");
    return false;
}

void HttpRequest::RunCurl(Transfer& transfer) {
    CURL* curl = curl_easy_init();
    if (!curl) return;
    curl_easy_setopt(curl, CURLOPT_URL, _url.c_str());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, transfer.CurlError);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, MAX_REDIRECTS);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!_options.CertificateAuthorityFile.empty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, _options.CertificateAuthorityFile.c_str());
    // Statuses of 400 and above end the transfer as CURLE_HTTP_RETURNED_ERROR, without delivering
    // their body to the sink.
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    // Keeps libcurl from using signals for timeouts, which is unsuitable off the main thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, _options.ConnectTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, _options.LowSpeedBytesPerSecond);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, _options.LowSpeedSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, _options.TotalTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(_options.MaxBodyBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer.Body);
    // Progress reports are off by default, and OnProgress would then never be called.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &_abort);
    transfer.Code = curl_easy_perform(curl);
    // Stays 0 when no response arrived, which Judge uses to tell an unanswered request from a
    // broken one.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &_statusCode);
    curl_easy_cleanup(curl);
}

void HttpRequest::Judge(const Transfer& transfer) {
    const CURLcode code = transfer.Code;
    // The range check catches what FAILONERROR lets through: a 304 completes with CURLE_OK, yet
    // becomes HTTP_ERROR here.
    if ((code == CURLE_OK && (_statusCode < 200 || _statusCode > 299)) || code == CURLE_HTTP_RETURNED_ERROR) {
        _result = HttpResult::HTTP_ERROR;
        _error = Str("the server answered ", _statusCode);
    } else if (code != CURLE_OK) {
        bool answered = _statusCode != 0;
        // A timeout with status 0 is a connection error; one after a 200 had arrived is a receive
        // error.
        _result = IsConnectionFailure(code) || (!answered && code == CURLE_OPERATION_TIMEDOUT)
                      ? HttpResult::CONNECTION_ERROR
                      : HttpResult::RECEIVE_ERROR;
        _error = FailureOf(transfer);
    } else if (!transfer.FileOk) {
        _result = HttpResult::RECEIVE_ERROR;
        _error = Str("could not write '", transfer.PartPath, "'");
    } else {
        _result = HttpResult::SUCCESS;
    }
}

// The request's own reasons come first, because libcurl knows them only as a generic write or
// callback error. Its detailed message is next, and the plain text for the code serves when that
// buffer is empty.
std::string HttpRequest::FailureOf(const Transfer& transfer) const {
    if (_abort) return "aborted";
    if (transfer.Body.TooLarge || transfer.Code == CURLE_FILESIZE_EXCEEDED)
        return Str("the answer is larger than ", _options.MaxBodyBytes, " bytes");
    if (transfer.Body.WriteFailed) return Str("could not write '", transfer.PartPath, "'");
    return transfer.CurlError[0] ? transfer.CurlError : curl_easy_strerror(transfer.Code);
}

// A failed text keeps no body; a file is renamed into place only whole, and otherwise leaves nothing behind.
void HttpRequest::Settle(const Transfer& transfer) {
    if (_path.empty()) {
        if (_result != HttpResult::SUCCESS) _text.clear();
        return;
    }
    if (_result == HttpResult::SUCCESS) {
        std::error_code ec;
        std::filesystem::rename(transfer.PartPath, _path, ec);
        if (!ec) return;
        // A failed rename turns the success into a failure and falls through to the removal below.
        _result = HttpResult::RECEIVE_ERROR;
        _error = Str("could not rename '", transfer.PartPath, "': ", ec.message());
    }
    RemoveQuietly(transfer.PartPath);
}

}  // namespace nimbrel
