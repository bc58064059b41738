// One description of each file format with something in every section.
#pragma once

#include <datawriter/Descriptions.h>

datawriter::TimDesc sampleTim4();
datawriter::TimDesc sampleTim8();
datawriter::FontDesc sampleFont();
datawriter::StringTableDesc sampleStrings();
datawriter::AnimationFileDesc sampleAnimations();
datawriter::ModelDesc sampleModel();
datawriter::LevelDesc sampleLevel();
