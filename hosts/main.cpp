// portal-riddles: the game's command line.
#include "hosts/App.h"

#include <CLI/CLI.hpp>

#include <cstdio>

int main(int argc, char** argv) {
    CLI::App cli{"Portal Riddles: a riddle game of two portals and 35 trick quests."};
    hosts::AppOptions o;
    std::string dataDir, resources;
    cli.add_option("--data-dir", dataDir, "where the game keeps its state (default: the XDG data directory)");
    cli.add_option("--lang", o.lang, "device language code, such as en or ru (default: from the environment)");
    cli.add_flag("--editor", o.editor, "run as inside the authoring tool (stand-by analytics and remote)");
    cli.add_flag("--headless", o.headless, "no window: virtual clock and scripted input");
    cli.add_option("--script", o.script, "automation script to run headless (- reads standard input)");
    cli.add_option("--now", o.now, "headless wall clock start, ISO-8601 (2026-12-23T10:00:00, Z or +hh:mm allowed)");
    cli.add_option("--resources", resources, "folder of settings records that override the packaged ones");
    cli.add_flag("--demo", o.demo, "start the engine's demo scene instead of the game");
    CLI11_PARSE(cli, argc, argv);
    o.dataDir = dataDir;
    o.resources = resources;
    if (!o.script.empty()) o.headless = true;
    return hosts::RunApp(o);
}
