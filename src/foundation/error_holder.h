/*
 * Holds one error code and passes it to the error-text and error-box functions of errors.h. Codes
 * carrying kOwnErrorBit are the program's own; all others count as system errno values. The other
 * setters and both string overloads route through the virtual SetError and ReportError, so a
 * derived override sees each change and each report.
 */
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/errors.h"

// Carries one error code for classes that report failures by code rather than by throwing.
class cError {
 public:
  // Returns the stored code so a caller can write `return SetError(...)`.
  virtual std::uint32_t SetError(std::uint32_t code) { return error_ = code; }
  virtual std::uint32_t SetErrorFromSystem() { return SetError(LastErrorCode()); }
  virtual std::uint32_t GetError() const { return error_; }
  virtual bool IsOwnError() const { return (error_ & kOwnErrorBit) != 0; }
  virtual bool IsSystemError() const { return (error_ & kOwnErrorBit) == 0; }
  virtual void CopyError(const cError& other) { SetError(other.GetError()); }
  virtual std::string GetErrorText() const { return ErrorText(error_); }
  virtual char* GetErrorText(char* buffer, std::size_t size) const {
    return ErrorTextToBuffer(error_, buffer, size);
  }
  virtual int ReportError(platform::Window* owner, const char* before, const char* after) const {
    return ReportErrorCode(owner, error_, before, after);
  }
  virtual int ReportError(platform::Window* owner, const std::string& before,
                          const std::string& after) const {
    return ReportError(owner, before.c_str(), after.c_str());
  }

 protected:
  // Being protected and non-virtual, the destructor keeps objects from being deleted through a
  // cError pointer; they live only as part of a derived class.
  ~cError() = default;

 private:
  std::uint32_t error_ = 0;
};
