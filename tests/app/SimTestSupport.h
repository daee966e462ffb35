#pragma once

#include <fmt/format.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/host/SimCommand.h"
#include "app/host/SimHost.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "tests/support/TempFolder.h"

namespace blush::test {

// What a Probe saw: one entry per Update ("D 25,150": pointer went down at that pixel, "U" went
// up, "H" held, "-" idle, then " +key" / " -key" for key edges) and "F+" / "F-" for focus changes.
using ProbeLog = std::vector<std::string>;

// Watches input and focus each frame; raises the trace event "Ping" (argument: the pointer's
// pixel "x,y") `delay` game seconds after the pointer went down.
class Probe : public Component {
public:
    Probe(ProbeLog& log, double delay) : _log(log), _delay(delay) {}

    void Update() override {
        Engine& engine = Engine::Current();
        const Input& input = engine.InputState();
        const Vector2 at = input.PointerPosition();
        const char* state = input.GetMouseButtonDown(0) ? "D"
                            : input.GetMouseButtonUp(0) ? "U"
                            : input.GetMouseButton(0)   ? "H"
                                                        : "-";
        std::string entry = fmt::format("{} {},{}", state, at.x, at.y);
        for (const char* key : {"space", "escape"}) {
            if (input.GetKeyDown(key))
                entry += std::string(" +") + key;
            if (input.GetKeyUp(key))
                entry += std::string(" -") + key;
        }
        _log.push_back(entry);
        if (input.GetMouseButtonDown(0)) {
            _armed = true;
            _downAt = engine.Clock().GameTime();
        }
        if (_armed && engine.Clock().GameTime() >= _downAt + _delay) {
            _armed = false;
            engine.Tracing().Event("Ping", {fmt::format("{},{}", at.x, at.y)});
        }
    }
    void OnApplicationFocus(bool focus) override { _log.push_back(focus ? "F+" : "F-"); }

private:
    ProbeLog& _log;
    double _delay;
    bool _armed = false;
    double _downAt = 0.0;
};

// The result of one in-process `blush sim` run.
struct SimRun {
    int code = -1;
    std::string out;
    std::string err;
    std::vector<std::string> trace;  // the trace file's lines
};

inline std::vector<std::string> ReadLines(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

inline void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Runs `blush sim [options] --trace FILE SCRIPT` with the script text written to a file.
inline SimRun RunScript(const std::string& script, std::vector<std::string> options,
                        const SimSetup& setup = {}) {
    TempFolder folder;
    const auto scriptFile = folder.Path() / "test.script";
    const auto traceFile = folder.Path() / "trace.jsonl";
    WriteFile(scriptFile, script);
    options.insert(options.end(), {"--trace", traceFile.string(), scriptFile.string()});
    std::ostringstream out;
    std::ostringstream err;
    SimRun run;
    run.code = RunSim(options, out, err, setup);
    run.out = out.str();
    run.err = err.str();
    run.trace = ReadLines(traceFile);
    return run;
}

// The trace lines of the given type.
inline std::vector<std::string> LinesOfType(const std::vector<std::string>& trace,
                                            const std::string& type) {
    std::vector<std::string> found;
    const std::string marker = "\"type\":\"" + type + "\"";
    for (const auto& line : trace) {
        if (line.find(marker) != std::string::npos)
            found.push_back(line);
    }
    return found;
}

}  // namespace blush::test
