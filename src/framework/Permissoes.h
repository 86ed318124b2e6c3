// The session's permission flags for the base forms, read from the session package.
#pragma once

struct TPermissoes {
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
};

#include <string>

// One query on the alias (the forms' Data_Base, or the host's own), freed on every path; a flag is
// set when its column is 1.
TPermissoes LePermissoes(const std::string& alias = "Data_Base");
