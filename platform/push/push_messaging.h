#pragma once
// A local stand-in for the push-messaging service: it hands subscribers a registration token
// and messages. Nothing is sent anywhere. Handlers run on the main thread, in deliver().
#include <functional>
#include <string>
#include <vector>

namespace platform {

struct push_message {
    std::string from;  // the sender's identifier
    std::string body;
};

class push_messaging {
public:
    using token_handler = std::function<void(const std::string& token)>;
    using message_handler = std::function<void(const push_message&)>;

    // The handlers stay subscribed until unsubscribe(id) (a component unsubscribes when it goes).
    static int subscribe(token_handler on_token, message_handler on_message);
    static void unsubscribe(int id);

    // Queued for the next deliver(); a new subscriber also gets the current token there.
    static void send_token(std::string token);
    static void send_message(push_message message);
    // Delivers what is queued to every subscriber; the game calls it once a frame.
    static void deliver();
    static std::size_t subscribers();
    static void reset_for_new_run();
};

}  // namespace platform
