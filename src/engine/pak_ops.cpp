// The data pak's index with its operations record: loading and storing them together.
#include "engine/pak_ops.h"

cPakOps::cPakOps(cPakFile* pak, bool load) : cVistleIndex(pak, load), ops_(pak, load) {
  if (!load) return;
  RegisterCategories();
  ops_.LoadInterleave(GetEditions());
}
