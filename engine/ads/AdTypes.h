#pragma once

#include <map>
#include <string>
#include <vector>

namespace engine {

// The plain values that travel with advertisement calls and events.

enum class AdSize { Banner };  // the standard 320 x 50 dp banner
enum class AdPosition { Top, Bottom };

// What a load asks for; the game sends an empty one (no keywords, no targeting).
struct AdRequest {
    std::vector<std::string> keywords;
};

// Why a load or a show failed.
struct AdError {
    enum Code { Internal = 0, InvalidRequest = 1, NetworkError = 2, NoFill = 3, NotReady = 4 };
    int code = Internal;
    std::string message;
};

// A reward as the service reports it: a type configured for the unit and an amount.
struct AdReward {
    std::string type;
    double amount = 0.0;
};

// Event data of events that carry none.
struct AdEventArgs {};

// The state of one mediation adapter after initialisation.
struct AdapterStatus {
    bool ready = false;
    std::string description;
};
using InitializationStatus = std::map<std::string, AdapterStatus>;

}  // namespace engine
