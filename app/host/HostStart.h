#pragma once

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace blush {

class Engine;
class TraceWriter;

class TypeRegistry;

// Registers every type the game's files name: the framework's, the game's and the analytics
// SDK's.
void RegisterAllTypes(TypeRegistry& types);

// Loads `scene`, or the project's first scene when it is empty; false, with the reason in
// `error` ("the project lists no scenes ...", "cannot load the scene ..."), when none loads.
bool LoadStartScene(Engine& engine, std::string_view scene, std::string& error);

// The whole text of a script file, or of standard input for "-"; none when it cannot be read
// (a folder, a missing file, a read error).
std::optional<std::string> ReadScriptText(const std::string& file);

// A trace writer on `out` that writes the run's data and assets folders as "<data>" and
// "<assets>", so traces of different machines compare equal. It starts with what the engine
// logged while it was being made.
std::unique_ptr<TraceWriter> MaskedTraceWriter(Engine& engine, std::ostream& out);

}  // namespace blush
