// portal-riddles: the game's command line.
#include "hosts/App.h"
#include "hosts/headless/Driver.h"

#include <CLI/CLI.hpp>

#include <cstdio>

// Turns the command line into AppOptions and returns RunApp's result as the exit code. Options not
// bound straight to a field of o are parsed into locals and copied over once parsing has
// succeeded.
int main(int argc, char** argv) {
    CLI::App cli{"Portal Riddles: a riddle game of two portals and 35 trick quests."};
    hosts::AppOptions o;
    std::string dataDir, resources, record;
    uint16_t port = 0;
    cli.add_option("--data-dir", dataDir, "where the game keeps its state (default: the XDG data directory)");
    cli.add_option("--lang", o.lang, "device language code, such as en or ru (default: from the environment)");
    cli.add_flag("--editor", o.editor, "run as inside the authoring tool (stand-by analytics and remote)");
    cli.add_flag("--headless", o.headless, "no window: virtual clock, input from --script or --listen");
    cli.add_option("--script", o.script, "automation script to run, in the window or headless (- reads standard input)");
    // The option handle is kept because the port alone cannot show whether --listen was given: 0
    // is both the local's initial value and an accepted argument.
    auto* listen = cli.add_option("--listen", port, "serve the script commands to one client at a time on 127.0.0.1:PORT")
                       ->check(CLI::Range(0, 65535));
    cli.add_option("--record", record, "write the window session as a script that replays it headless");
    cli.add_option("--frames", o.frames, "end a window run after N presented frames")->check(CLI::PositiveNumber);
    cli.add_option("--now", o.now, "headless wall clock start, ISO-8601 (2026-12-23T10:00:00, Z or +hh:mm allowed)");
    cli.add_option("--resources", resources, "folder of settings records that override the packaged ones");
    cli.add_flag("--demo", o.demo, "start the engine's demo scene instead of the game");
    cli.footer(hosts::Driver::HelpText());
    // This macro returns from main by itself, after --help as well as on a bad argument, so
    // nothing below runs then.
    CLI11_PARSE(cli, argc, argv);
    o.dataDir = dataDir;
    o.resources = resources;
    o.record = record;
    // `--listen 0` therefore sets o.listen to 0, while leaving the option out keeps the field's
    // default.
    if (listen->count()) o.listen = port;
    return hosts::RunApp(o);
}
