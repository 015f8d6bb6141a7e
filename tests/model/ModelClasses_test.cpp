#include "model/ModelClasses.h"

#include <gtest/gtest.h>

#include "foundation/FoundationClasses.h"
#include "foundation/persistence/AdvFactories.h"

TEST(ModelClasses, RegisterAfterFoundationTwiceIsHarmless) {
  RegisterFoundationClasses();
  RegisterModelClasses();
  RegisterModelClasses();
  SUCCEED();
}
