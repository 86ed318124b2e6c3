#include "server/demo/DemoDataSupport.h"

namespace server::demo {

namespace {

// Weights 2, 3, ... from the right, back to 2 after maxWeight.
char mod11Digit(const std::string& digits, int maxWeight) {
    int sum = 0, w = 2;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        sum += (*it - '0') * w;
        w = w == maxWeight ? 2 : w + 1;
    }
    int r = sum % 11;
    return static_cast<char>('0' + (r < 2 ? 0 : 11 - r));
}

bool allDigits(const std::string& s) {
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return !s.empty();
}

}  // namespace

std::string cnpj(const std::string& root8, const std::string& branch4) {
    std::string base = root8 + branch4;
    base += mod11Digit(base, 9);
    base += mod11Digit(base, 9);
    return base;
}

std::string cpf(const std::string& base9) {
    std::string base = base9;
    base += mod11Digit(base, 11);
    base += mod11Digit(base, 11);
    return base;
}

int mod10(const std::string& digits) {
    int sum = 0, w = 2;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        int p = (*it - '0') * w;
        sum += p / 10 + p % 10;
        w = w == 2 ? 1 : 2;
    }
    return (10 - sum % 10) % 10;
}

std::string cmc7(const std::string& bank3, const std::string& agency4, const std::string& compe3,
                 const std::string& number6, char type, const std::string& account10) {
    char c1 = static_cast<char>('0' + mod10(bank3 + agency4));
    char c2 = static_cast<char>('0' + mod10(compe3 + number6 + type));
    char c3 = static_cast<char>('0' + mod10(account10));
    return bank3 + agency4 + c2 + compe3 + number6 + type + c1 + account10 + c3;
}

bool validCmc7(const std::string& code) {
    if (code.size() != 30 || !allDigits(code))
        return false;
    return cmc7(code.substr(0, 3), code.substr(3, 4), code.substr(8, 3), code.substr(11, 6), code[17],
                code.substr(19, 10)) == code;
}

}  // namespace server::demo
