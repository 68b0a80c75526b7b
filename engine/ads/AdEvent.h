#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

// One event of an advertisement: handlers get the sender (the ad) and the event data. They
// run on the main thread, in order of subscription; a handler removed meanwhile does not run.
template <class Sender, class Data>
class AdEvent {
public:
    using Handler = std::function<void(Sender& sender, const Data& data)>;
    using Handle = std::uint64_t;

    Handle Add(Handler handler) {
        handlers_.push_back({next_, std::move(handler)});
        return next_++;
    }
    bool Remove(Handle handle) {
        auto found = std::find_if(handlers_.begin(), handlers_.end(), [&](const Entry& e) { return e.handle == handle; });
        if (found == handlers_.end()) return false;
        handlers_.erase(found);
        return true;
    }
    std::size_t Count() const { return handlers_.size(); }

    void Invoke(Sender& sender, const Data& data) {
        std::vector<Handle> handles;
        for (const Entry& entry : handlers_) handles.push_back(entry.handle);
        for (const Handle handle : handles) {
            auto found = std::find_if(handlers_.begin(), handlers_.end(), [&](const Entry& e) { return e.handle == handle; });
            if (found == handlers_.end()) continue;
            Handler handler = found->handler;
            handler(sender, data);
        }
    }

private:
    struct Entry {
        Handle handle;
        Handler handler;
    };
    std::vector<Entry> handlers_;
    Handle next_ = 1;
};

}  // namespace engine
