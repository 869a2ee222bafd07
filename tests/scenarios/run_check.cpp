// Reads what a game run left in its data folder and says whether the device wiring did its
// job: each of the four analytics back-ends logged the start-up events once and in order,
// and after the first of them an advert event for an ad unit of the advertising settings (only the real
// advertising service reads those ids, so the splash was waiting on it).
//
//   run_check DATA_DIR VERSION_EVENT ADS_SETTINGS.json
// Exit 0 when all holds; otherwise one line per finding and exit 1.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

struct Event {
    std::string name;
    std::string placement;
};

std::vector<Event> EventsIn(const fs::path& file, int& torn) {
    std::vector<Event> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        auto j = json::parse(line, nullptr, false);
        if (!j.is_object()) {
            ++torn;
            continue;
        }
        if (j.value("kind", "") != "event" || !j.contains("name") || !j["name"].is_string()) continue;
        Event e{j["name"].get<std::string>(), {}};
        if (auto p = j.find("params"); p != j.end() && p->is_object()) {
            if (auto id = p->find("placement_id"); id != p->end() && id->is_string()) e.placement = id->get<std::string>();
        }
        out.push_back(std::move(e));
    }
    return out;
}

std::set<std::string> AdUnitIds(const fs::path& settingsFile) {
    std::set<std::string> ids;
    std::ifstream in(settingsFile);
    auto j = json::parse(in, nullptr, false);
    if (!j.is_object()) return ids;
    for (const char* list : {"PlacementsAndroid", "PlacementsIOS"}) {
        if (!j.contains(list) || !j[list].is_array()) continue;
        for (const auto& group : j[list]) {
            if (!group.is_object() || !group.contains("RemotePair") || !group["RemotePair"].is_array()) continue;
            for (const auto& pair : group["RemotePair"])
                if (pair.is_object() && pair.contains("Identifier") && pair["Identifier"].is_string())
                    ids.insert(pair["Identifier"].get<std::string>());
        }
    }
    return ids;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: run_check DATA_DIR VERSION_EVENT ADS_SETTINGS.json\n");
        return 2;
    }
    const fs::path dir = argv[1];
    const std::vector<std::string> startup{argv[2], "AB_remote_config", "ev_first_open", "ev_session_start"};
    const auto adUnits = AdUnitIds(argv[3]);
    if (adUnits.empty()) {
        std::fprintf(stderr, "no ad-unit ids in %s\n", argv[3]);
        return 2;
    }

    int failures = 0;
    for (const char* backEnd : {"firebase", "flurry", "appmetrica", "mytracker"}) {
        const fs::path file = dir / (std::string("analytics-") + backEnd + ".jsonl");
        if (!fs::exists(file)) {
            std::printf("%s: missing\n", file.c_str());
            ++failures;
            continue;
        }
        int torn = 0;
        const auto events = EventsIn(file, torn);
        if (torn) {
            std::printf("%s: %d lines are not JSON objects\n", file.c_str(), torn);
            ++failures;
        }
        // The start-up events, each once, in order; anything may stand between them.
        std::vector<std::string> seen;
        size_t firstStartup = events.size();
        for (size_t i = 0; i < events.size(); ++i)
            for (const auto& s : startup)
                if (events[i].name == s) {
                    seen.push_back(s);
                    firstStartup = std::min(firstStartup, i);
                }
        if (seen != startup) {
            std::string got;
            for (auto& s : seen) got += (got.empty() ? "" : ", ") + s;
            std::printf("%s: start-up events expected %s, %s, %s, %s; got [%s]\n", file.c_str(), startup[0].c_str(),
                        startup[1].c_str(), startup[2].c_str(), startup[3].c_str(), got.c_str());
            ++failures;
            continue;
        }
        bool advert = false;
        // Adverts are asked for once analytics is up, so their events follow the first one.
        for (size_t i = firstStartup + 1; i < events.size() && !advert; ++i)
            advert = events[i].name.rfind("ad_", 0) == 0 && adUnits.count(events[i].placement);
        if (!advert) {
            std::printf("%s: no advert event for a configured ad unit after start-up\n", file.c_str());
            ++failures;
        }
    }
    if (failures == 0) std::printf("run_check: %s holds the start-up evidence\n", dir.c_str());
    return failures == 0 ? 0 : 1;
}
