// A tiny action-bytecode assembler for tests.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace nlx::avm1::test {

class Asm {
 public:
  std::vector<uint8_t> bytes;
  Asm& op(uint8_t code) {
    bytes.push_back(code);
    return *this;
  }
  Asm& withBody(uint8_t code, const std::vector<uint8_t>& body) {
    bytes.push_back(code);
    bytes.push_back(static_cast<uint8_t>(body.size() & 0xFF));
    bytes.push_back(static_cast<uint8_t>(body.size() >> 8));
    bytes.insert(bytes.end(), body.begin(), body.end());
    return *this;
  }
  Asm& str(const std::string& s) {
    std::vector<uint8_t> b{0};
    b.insert(b.end(), s.begin(), s.end());
    b.push_back(0);
    return withBody(0x96, b);
  }
  Asm& num(double d) {
    std::vector<uint8_t> b{6};
    uint8_t raw[8];
    std::memcpy(raw, &d, 8);
    b.insert(b.end(), raw + 4, raw + 8);
    b.insert(b.end(), raw, raw + 4);
    return withBody(0x96, b);
  }
  Asm& undef() { return withBody(0x96, {3}); }
  Asm& null() { return withBody(0x96, {2}); }
  Asm& boolean(bool v) { return withBody(0x96, {5, static_cast<uint8_t>(v)}); }
  Asm& reg(uint8_t r) { return withBody(0x96, {4, r}); }
  // ConstantPool with these entries, and a push of entry i.
  Asm& constants(const std::vector<std::string>& entries) {
    std::vector<uint8_t> b{static_cast<uint8_t>(entries.size() & 0xFF), static_cast<uint8_t>(entries.size() >> 8)};
    for (auto& e : entries) {
      b.insert(b.end(), e.begin(), e.end());
      b.push_back(0);
    }
    return withBody(0x88, b);
  }
  Asm& pool(uint8_t i) { return withBody(0x96, {8, i}); }
  Asm& jump(int16_t off) {
    return withBody(0x99, {static_cast<uint8_t>(off & 0xFF), static_cast<uint8_t>((off >> 8) & 0xFF)});
  }
  Asm& branchIf(int16_t off) {
    return withBody(0x9D, {static_cast<uint8_t>(off & 0xFF), static_cast<uint8_t>((off >> 8) & 0xFF)});
  }
  Asm& trace() { return op(0x26); }
  Asm& getVar(const std::string& n) { return str(n).op(0x1C); }
  Asm& setVarTo(const std::string& n, double v) { return str(n).num(v).op(0x1D); }
  // DefineFunction2 with `regs` registers; parameters go to registers 1..n.
  Asm& function2(const std::string& name, const std::vector<std::string>& params, uint8_t regs, uint16_t flags,
                 const Asm& body) {
    std::vector<uint8_t> b(name.begin(), name.end());
    b.push_back(0);
    b.push_back(static_cast<uint8_t>(params.size()));
    b.push_back(0);
    b.push_back(regs);
    b.push_back(static_cast<uint8_t>(flags & 0xFF));
    b.push_back(static_cast<uint8_t>(flags >> 8));
    uint8_t r = 1;
    for (auto& p : params) {
      b.push_back(r++);
      b.insert(b.end(), p.begin(), p.end());
      b.push_back(0);
    }
    b.push_back(static_cast<uint8_t>(body.bytes.size() & 0xFF));
    b.push_back(static_cast<uint8_t>(body.bytes.size() >> 8));
    withBody(0x8E, b);
    bytes.insert(bytes.end(), body.bytes.begin(), body.bytes.end());
    return *this;
  }
  Asm& call(const std::string& fn, int argc) { return num(argc).str(fn).op(0x3D); }
  size_t size() const { return bytes.size(); }
};

}  // namespace nlx::avm1::test
