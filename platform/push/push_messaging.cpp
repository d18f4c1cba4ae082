/*
 * Queues tokens and messages and hands them out when deliver is called, so sending never runs a
 * handler directly. Subscribers, the current token and both queues share one process-wide state
 * without a lock. In deliver a subscriber gets the token, if it has not had it, before the queued
 * messages.
 */
#include "platform/push/push_messaging.h"

#include <algorithm>
#include <utility>

namespace platform {
namespace {

struct subscriber {
    int id;
    push_messaging::token_handler on_token;
    push_messaging::message_handler on_message;
    bool has_token = false;
};

struct push_state {
    int next_id = 1;
    std::vector<subscriber> subscribers;
    std::string token = "local-push-token";
    std::vector<std::string> tokens;
    std::vector<push_message> messages;
};

push_state& state() {
    static push_state s;
    return s;
}

}  // namespace

int push_messaging::subscribe(token_handler on_token, message_handler on_message) {
    push_state& s = state();
    s.subscribers.push_back({s.next_id, std::move(on_token), std::move(on_message)});
    // The id just stored is returned and the counter moves on, so ids are not reused until a
    // reset.
    return s.next_id++;
}

void push_messaging::unsubscribe(int id) {
    auto& subs = state().subscribers;
    subs.erase(std::remove_if(subs.begin(), subs.end(), [id](const subscriber& s) { return s.id == id; }), subs.end());
}

void push_messaging::send_token(std::string token) { state().tokens.push_back(std::move(token)); }
void push_messaging::send_message(push_message message) { state().messages.push_back(std::move(message)); }

void push_messaging::deliver() {
    push_state& s = state();
    for (auto& t : s.tokens) {
        // With several tokens queued only the last is handed out: after A then B, everyone gets B
        // once.
        s.token = std::move(t);
        for (auto& sub : s.subscribers) sub.has_token = false;
    }
    s.tokens.clear();
    // Taken out of the queue first, so a message sent by a handler waits for the next call.
    auto messages = std::move(s.messages);
    s.messages.clear();
    // Handlers may subscribe or unsubscribe: walk copies of the ids.
    std::vector<int> ids;
    for (const auto& sub : s.subscribers) ids.push_back(sub.id);
    for (int id : ids) {
        // Searched again before each call, since a handler may have removed the subscriber or
        // moved the vector's elements. One added meanwhile has no id in the list and waits for the
        // next call.
        auto find = [&] {
            auto it = std::find_if(s.subscribers.begin(), s.subscribers.end(), [id](const subscriber& x) { return x.id == id; });
            return it == s.subscribers.end() ? nullptr : &*it;
        };
        if (subscriber* sub = find(); sub && !sub->has_token) {
            sub->has_token = true;
            if (sub->on_token) sub->on_token(s.token);
        }
        for (const auto& m : messages)
            if (subscriber* sub = find(); sub && sub->on_message) sub->on_message(m);
    }
}

std::size_t push_messaging::subscribers() { return state().subscribers.size(); }

void push_messaging::reset_for_new_run() { state() = push_state{}; }

}  // namespace platform
