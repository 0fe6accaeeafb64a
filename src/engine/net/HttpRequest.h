// One HTTP request: address, tag and the callback that hears the answer.
#pragma once

#include <functional>
#include <string>

#include "engine/Ref.h"

namespace engine {

// Declared only, because HttpResponse.h includes this header and the callback needs no more than
// pointers.
class HttpClient;
class HttpResponse;

class HttpRequest : public Ref {
public:
    enum class Type { GET };
    using Callback = std::function<void(HttpClient*, HttpResponse*)>;

    // The constructor is private, so each request lives on the heap under a RefPtr.
    static RefPtr<HttpRequest> create() { return RefPtr<HttpRequest>(new HttpRequest); }

    void setRequestType(Type type) { type_ = type; }
    Type getRequestType() const { return type_; }
    void setUrl(const std::string& url) { url_ = url; }
    const std::string& getUrl() const { return url_; }
    void setTag(const std::string& tag) { tag_ = tag; }
    const std::string& getTag() const { return tag_; }
    // Read when the answer arrives, whereas the URL is read in send. An empty callback is allowed;
    // the answer is then dropped.
    void setResponseCallback(Callback callback) { callback_ = std::move(callback); }
    const Callback& getResponseCallback() const { return callback_; }

private:
    HttpRequest() = default;

    Type type_ = Type::GET;
    std::string url_;
    std::string tag_;
    Callback callback_;
};

}  // namespace engine
