// File names are bytes: a name that is not UTF-8 travels through a QString and comes back unchanged.
#pragma once

#include <QString>
#include <string>
#include <string_view>

// UTF-8 sequences as their characters; any other byte b as the lone surrogate U+DC00 + b.
QString nomeDeBytes(std::string_view bytes);
// The bytes nomeDeBytes was given; a name typed as text gives its UTF-8.
std::string bytesDoNome(const QString& nome);
