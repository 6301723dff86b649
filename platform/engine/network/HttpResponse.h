#pragma once
// The reply to one HttpRequest (which it keeps alive). The response code is the HTTP status,
// or -1 when the transfer failed (no connection, time-out, connection cut).
#include <string>
#include <vector>
#include "base/Ref.h"
#include "network/HttpRequest.h"

namespace engine {
namespace network {

class HttpResponse : public Ref {
public:
    explicit HttpResponse(HttpRequest* request) : _request(request) { safeRetain(_request); }
    ~HttpResponse() override { safeRelease(_request); }

    HttpRequest* getHttpRequest() const { return _request; }
    // True when the transfer completed with a 2xx status.
    bool isSucceed() const { return _succeed; }
    std::vector<char>* getResponseData() { return &_data; }
    // The raw header lines of the reply, status line included.
    std::vector<char>* getResponseHeader() { return &_header; }
    long getResponseCode() const { return _code; }
    const char* getErrorBuffer() const { return _error.c_str(); }
    std::string getResponseDataString() const { return std::string(_data.begin(), _data.end()); }

    void setSucceed(bool value) { _succeed = value; }
    void setResponseCode(long value) { _code = value; }
    void setErrorBuffer(const std::string& value) { _error = value; }
    void setResponseData(const std::vector<char>& data) { _data = data; }
    void setResponseHeader(const std::vector<char>& header) { _header = header; }

private:
    HttpRequest* _request;
    bool _succeed = false;
    long _code = -1;
    std::string _error;
    std::vector<char> _data;
    std::vector<char> _header;
};

} // namespace network
} // namespace engine
