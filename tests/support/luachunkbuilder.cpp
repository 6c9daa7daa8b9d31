/*
 * Builds a Lua 5.1 binary chunk: Build32 writes the header, then WriteFunction writes the main
 * function and calls itself for the nested ones. Field order and widths must match what the Lua
 * loader reads.
 */
#include "support/luachunkbuilder.h"

#include "support/bytewriter.h"

namespace {

constexpr std::uint32_t kOpLoadK = 1;
constexpr std::uint32_t kOpSetGlobal = 7;
constexpr std::uint32_t kOpReturn = 30;

void WriteString(ByteWriter& out, std::string_view text)
{
    // The length counts the closing zero: "x" is written as 2, then 'x' and 0.
    out.U32(static_cast<std::uint32_t>(text.size() + 1));
    out.Bytes(text);
    out.U8(0);
}

void WriteFunction(
    ByteWriter& out, const std::vector<std::uint32_t>& code, const std::vector<std::string>& constants, int nested)
{
    out.U32(0); // no source name
    out.U32(0);
    out.U32(0);
    out.U8(0);
    out.U8(0);
    out.U8(2);
    out.U8(2);
    out.U32(static_cast<std::uint32_t>(code.size()));
    for (const std::uint32_t instruction : code) {
        out.U32(instruction);
    }
    out.U32(static_cast<std::uint32_t>(constants.size()));
    for (const std::string& constant : constants) {
        out.U8(4);
        WriteString(out, constant);
    }
    out.U32(nested > 0 ? 1 : 0);
    if (nested > 0) {
        WriteFunction(out, { kOpReturn | (1u << 23) }, {}, nested - 1);
    }
    out.U32(0); // line info
    out.U32(0); // locals
    out.U32(0); // upvalue names
}

} // namespace

std::vector<std::uint8_t> LuaChunkBuilder::Build32(
    const std::vector<std::uint32_t>& code, const std::vector<std::string>& constants, int nested)
{
    ByteWriter out;
    // The explicit length keeps the zero bytes, at which a plain C string would end.
    out.Bytes(std::string_view("\x1BLua\x51\x00\x01\x04\x04\x04\x08\x00", 12));
    WriteFunction(out, code, constants, nested);
    return out.Data();
}

std::vector<std::uint32_t> LuaChunkBuilder::SetGlobalCode()
{
    // Constant 0 goes to register 0, which is then stored in the global named by constant 1.
    return { kOpLoadK, kOpSetGlobal | (1u << 14), kOpReturn | (1u << 23) };
}
