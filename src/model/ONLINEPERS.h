#pragma once
// One character of the online list: one field per argument of the game's wu call, in
// argument order. Texts are Windows-1251 game text.

#include <cstdint>
#include <string>

namespace qv {

struct ONLINEPERS {
    uint8_t Num0 = 0;       // 0
    std::string Login;      // 1
    uint32_t Id = 0;        // 2
    float Align = 0;        // 3
    std::string Klan;       // 4
    uint8_t Level = 0;      // 5
    uint8_t Sleep = 0;      // 6
    uint8_t Travma = 0;     // 7
    uint8_t City = 0;       // 8
    std::string Att;        // 9
    uint8_t Num10 = 0;      // 10
    uint8_t Num11 = 0;      // 11
    std::string Text12;     // 12
    uint8_t Num13 = 0;      // 13
    std::string Text14;     // 14
    std::string Text15;     // 15
    std::string Text16;     // 16
    std::string Text17;     // 17
    // The text arguments came as UTF-8 (as the game sends them) and go back as UTF-8; an
    // argument that is not valid UTF-8 is kept and written back byte for byte.
    bool utf8 = true;
};

}  // namespace qv
