// The answer to an HttpRequest. Succeeded means the server answered with a
// 2xx status; otherwise the error text says what went wrong (the HTTP status,
// or the transport failure with no status, code 0).
#pragma once

#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/net/HttpRequest.h"

namespace engine {

class HttpResponse : public Ref {
public:
    static RefPtr<HttpResponse> create(HttpRequest* request) { return RefPtr<HttpResponse>(new HttpResponse(request)); }

    HttpRequest* getHttpRequest() const { return request_.get(); }
    bool isSucceed() const { return succeeded_; }
    long getResponseCode() const { return code_; }
    const std::vector<char>& getResponseData() const { return data_; }
    std::string getResponseDataString() const { return std::string(data_.begin(), data_.end()); }
    const std::string& getErrorBuffer() const { return error_; }

    // Filled by the client.
    void setSucceed(bool on) { succeeded_ = on; }
    void setResponseCode(long code) { code_ = code; }
    void setResponseData(std::vector<char> data) { data_ = std::move(data); }
    void setErrorBuffer(std::string error) { error_ = std::move(error); }

private:
    explicit HttpResponse(HttpRequest* request) : request_(request) {}

    RefPtr<HttpRequest> request_;
    bool succeeded_ = false;
    long code_ = 0;
    std::vector<char> data_;
    std::string error_;
};

}  // namespace engine
