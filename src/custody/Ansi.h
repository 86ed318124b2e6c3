// Text of the bank files: Windows-1252, one byte a character; what it cannot hold becomes '?'.
#pragma once

#include <string>
#include <string_view>

namespace db {
class Value;
}

namespace custody {

// Appends UTF-8 text in Windows-1252; invalid sequences and characters outside the code page give '?'.
void anexaAnsi(std::string_view utf8, std::string& out);
// True when every byte is 7-bit ASCII (the text is the same in both encodings).
bool ehAscii(std::string_view s);
// True when every byte is 7-bit ASCII above the blank: no blank, control character or byte beyond ASCII
// (the text is the same in both encodings and the field rule trims nothing from it).
bool ehAsciiVisivel(std::string_view s);
// The character a Windows-1252 byte stands for; 0 for the bytes the code page leaves undefined.
char32_t caractereAnsi(unsigned char b);
// Decodes one UTF-8 sequence at p into c and moves p past it; false (p moved by one byte) when the
// sequence is malformed, overlong or a surrogate.
bool proximoUtf8(const unsigned char*& p, const unsigned char* fim, char32_t& c);
// True when the whole text is well-formed UTF-8.
bool utf8Valido(std::string_view s);

// Dataset values read as text (numbers in plain decimal form) in Windows-1252. The view lasts until
// the next read; plain ASCII text is not copied.
class LeitorAnsi {
public:
    std::string_view texto(const db::Value& v);

private:
    char num_[24];
    std::string buf_;
};

}  // namespace custody
