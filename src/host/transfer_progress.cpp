// The one place the content window gets its download-progress view from.
#include "host/transfer_progress.h"

namespace {

TransferProgressFactory& Factory() {
  static TransferProgressFactory factory;
  return factory;
}

}  // namespace

void SetTransferProgressFactory(TransferProgressFactory factory) {
  Factory() = std::move(factory);
}

const TransferProgressFactory& GetTransferProgressFactory() {
  return Factory();
}
