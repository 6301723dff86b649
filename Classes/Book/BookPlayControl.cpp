/*
 * Turns the records of a book page into engine objects: a picture record becomes a sprite, an
 * animation record an action, and a group of records one or more actions run on a sprite. A group
 * passes through runAnimationGroup, which filters it by category, has createAction build each
 * remaining record and combines the results by the group's type. Frame animations depend on the
 * source name the sprite keeps, since their sheet is found by it. The two decode methods hand a
 * path to the host and pick up the bytes from GameDataManager right after the call.
 */
#include "Book/BookPlayControl.h"

#include <cmath>
#include <cstdio>
#include <fstream>

#include "App/GameDataManager.h"
#include "App/Interface.h"
#include "Book/BookLoadControl.h"
#include "Book/BookPageSprite.h"
#include "actions/ActionInterval.h"
#include "files/FileUtils.h"
#include "visual/Animation.h"
#include "visual/Image.h"
#include "visual/SpriteFrame.h"
#include "visual/SpriteFrameCache.h"
#include "visual/Texture2D.h"
#include "visual/TextureCache.h"

namespace zuvo {

BookPlayControl::~BookPlayControl() = default;

std::string BookPlayControl::soundFilePath(const std::string& name) const {
    return BookLoadControl::getInstance()->bookFile(name);
}

std::string BookPlayControl::imageFilePath(const std::string& name) const {
    return BookLoadControl::getInstance()->bookFile(name);
}

BookPageSprite* BookPlayControl::createBookSprite(int bookId, const BookPageSpriteModel& model) {
    if (model.image.empty()) return nullptr;
    // The frame cache is asked first, so a picture that came in with a loaded sheet needs no file
    // of its own. The sprite's source name differs by branch: a bare frame name here, a full path
    // below.
    if (engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(model.image))
        return BookPageSprite::createWithSpriteFrameName(bookId, model.image, model);
    std::string path = imageFilePath(model.image);
    if (!engine::FileUtils::getInstance()->isFileExist(path)) return nullptr;
    return BookPageSprite::create(bookId, path, model);
}

// The styles move, rotate, scaleXY, bezier and fade end in the state the record gives, while
// rotateby adds its angle to wherever the sprite stands. Callers must expect null;
// runAnimationGroup leaves such a record out.
engine::FiniteTimeAction* BookPlayControl::createAction(BookPageSprite* sprite, const BookPageAnimationModel& a) {
    const auto& p = a.property;
    const std::string& style = a.style;
    if (style == "move") return engine::MoveTo::create(p.duration, engine::Vec2(p.x, p.y));
    if (style == "rotate") return engine::RotateTo::create(p.duration, p.angle);
    if (style == "rotateby") return engine::RotateBy::create(p.duration, p.angle);
    if (style == "scaleXY") return engine::ScaleTo::create(p.duration, p.scaleX, p.scaleY);
    if (style == "bezier") {
        engine::BezierConfig config;
        config.endPosition = engine::Vec2(p.x, p.y);
        config.controlPoint_1 = engine::Vec2(p.controlPoint1X, p.controlPoint1Y);
        config.controlPoint_2 = engine::Vec2(p.controlPoint2X, p.controlPoint2Y);
        return engine::BezierTo::create(p.duration, config);
    }
    if (style == "fade") {
        // Clamped before the cast, because converting a float that does not fit into uint8_t is
        // undefined: 300 becomes 255 and -20 becomes 0.
        float o = std::fmax(0.0f, std::fmin(255.0f, p.opacity));
        return engine::FadeTo::create(p.duration, static_cast<uint8_t>(o));
    }
    // The wait is read from delay, not from duration as in the styles above. For a frame animation
    // the same field is the time per frame.
    if (style == "delaytime") return engine::DelayTime::create(p.delay);
    if (style == "animation") return createFrameAnimation(sprite, p);
    return nullptr;
}

engine::FiniteTimeAction* BookPlayControl::createFrameAnimation(BookPageSprite* sprite,
                                                                const BookPageAnimationPropertyModel& p) {
    if (!sprite || p.framecount <= 0) return nullptr;
    // The source name may be a full path or a bare frame name; cutting after the last slash brings
    // both to the same form.
    std::string name = sprite->getSourceName();
    auto slash = name.find_last_of('/');
    if (slash != std::string::npos) name = name.substr(slash + 1);
    // The sprite's picture is frame 0 of its sheet: "<prefix>0000.png".
    if (name.size() <= 8) return nullptr;
    // The suffix "0000.png" has 8 characters, so "bird0000.png" gives the prefix "bird" and the
    // sheet "birdani.plist" with "birdani.png". A name of 8 characters or fewer has no prefix and
    // was turned away above.
    std::string prefix = name.substr(0, name.size() - 8);
    std::string plist = imageFilePath(prefix) + "ani.plist";
    std::string texture = imageFilePath(prefix) + "ani.png";

    // Loaded afresh each time, so a page shows the sheet as it is on disk now.
    auto* textures = engine::TextureCache::getInstance();
    auto* frames = engine::SpriteFrameCache::getInstance();
    // Both caches drop this sheet before it is added again; an entry left in either could be
    // handed out in place of what the file holds now.
    textures->removeTextureForKey(texture);
    frames->removeSpriteFramesFromFile(plist);
    frames->addSpriteFramesWithFile(plist, texture);

    std::vector<engine::SpriteFrame*> list;
    char frameName[64];
    for (int i = 0; i < p.framecount; ++i) {
        // Four digits with leading zeros: frame 7 of the prefix "bird" is looked up as
        // "bird0007.png". A frame that is not found is skipped, so the list may be shorter than
        // framecount.
        std::snprintf(frameName, sizeof frameName, "%04d.png", i);
        if (auto* frame = frames->getSpriteFrameByName(prefix + frameName)) list.push_back(frame);
    }
    // A negative delay counts as 0. The sheet is set to play once; repeating it is left to the
    // type of the group.
    float delay = p.delay > 0 ? p.delay : 0;
    auto* animation = engine::Animation::createWithSpriteFrames(list, delay, 1);
    return animation ? engine::Animate::create(animation) : nullptr;
}

void BookPlayControl::runAnimationGroup(BookPageSprite* sprite, const BookPageAnimationGroupItemModel& group,
                                        const std::string& category) {
    if (!sprite) return;
    std::vector<engine::FiniteTimeAction*> actions;
    for (const auto& a : group.animations) {
        if (a.category != category) continue;
        // Records that give no action drop out here, so a sequence closes up over them and goes on
        // with the next one. The order of the records is kept.
        if (auto* action = createAction(sprite, a)) actions.push_back(action);
    }
    // A group with nothing of this category (a touch-only group asked for "auto") runs nothing.
    if (actions.empty()) return;
    const std::string& type = group.animationtype;
    if (type == "repeatforever") {
        sprite->runAction(engine::RepeatForever::create(engine::Sequence::create(actions)));
    } else if (type == "repeat") {
        // The check comes before the cast to unsigned, where a negative count would turn into a
        // huge one. A count of 0 runs nothing.
        int times = static_cast<int>(group.times);
        if (times > 0) sprite->runAction(engine::Repeat::create(actions.front(), static_cast<unsigned>(times)));
    } else if (type == "sequence") {
        sprite->runAction(engine::Sequence::create(actions));
    } else if (type == "spawn") {
        sprite->runAction(engine::Spawn::create(actions));
    } else if (type == "null") {
        // Each action is started on its own here, whereas "spawn" joins them into a single action
        // that ends with its longest member.
        for (auto* a : actions) sprite->runAction(a);
    }
}

void BookPlayControl::runAnimationGroupCategoryAuto(BookPageSprite* sprite, const BookPageAnimationGroupItemModel& g) {
    runAnimationGroup(sprite, g, "auto");
}

void BookPlayControl::runAnimationGroupCategoryTouch(BookPageSprite* sprite, const BookPageAnimationGroupItemModel& g) {
    runAnimationGroup(sprite, g, "touch");
}

void BookPlayControl::runAnimationGroupCategoryAuto(BookPageSprite* sprite,
                                                    const std::vector<BookPageAnimationGroupItemModel>& groups) {
    // Each group is started without waiting for the one before, so the groups of a sprite run side
    // by side; only the actions inside a group can follow one another.
    for (const auto& g : groups) runAnimationGroup(sprite, g, "auto");
}

void BookPlayControl::runAnimationGroupCategoryTouch(BookPageSprite* sprite,
                                                     const std::vector<BookPageAnimationGroupItemModel>& groups) {
    for (const auto& g : groups) runAnimationGroup(sprite, g, "touch");
}

engine::Texture2D* BookPlayControl::decodeImgRes(const std::string& path, const std::string&) {
    Interface::getInstance()->decodeResInfo(path, BookLoadControl::getInstance()->detail.encryptKey);
    auto* data = GameDataManager::getInstance();
    // The size is tested before it is cast to size_t below, where a negative value would become an
    // enormous length.
    if (data->getDecryptedSize() < 1 || !data->getDecryptedData()) return nullptr;
    auto* image = new engine::Image();
    engine::Texture2D* texture = nullptr;
    if (image->initWithImageData(data->getDecryptedData(), static_cast<std::size_t>(data->getDecryptedSize()))) {
        texture = engine::TextureCache::getInstance()->addImage(image, kDecodedTextureKey);
        // The one shared entry keeps its first picture unless it is filled again.
        if (texture) texture->initWithImage(image);
    }
    // Gives up the reference from new on both paths, whether or not the bytes could be read as a
    // picture. The returned texture comes from the cache, so the caller does not receive an object
    // of its own to free.
    image->release();
    return texture;
}

std::string BookPlayControl::decodeSoundRes(const std::string& path) {
    if (_soundKey.empty()) return "";
    Interface::getInstance()->decodeResInfo(path, _soundKey);
    auto* data = GameDataManager::getInstance();
    if (data->getDecryptedSize() < 1 || !data->getDecryptedData()) return "";
    // Only a dot in the file name starts the extension, not one in a folder name.
    std::string stem = path;
    // "book/tone.mp3" becomes "book/tone_0.mp3". In "v1.2/tone" the last dot lies before the
    // slash, so the whole path is kept and the result is "v1.2/tone_0.mp3".
    auto dot = path.find_last_of('.');
    auto slash = path.find_last_of('/');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) stem = path.substr(0, dot);
    std::string out = stem + "_0.mp3";
    // Binary mode keeps the bytes unchanged on platforms that translate line ends, and trunc
    // replaces the copy written by an earlier call for the same path.
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    if (!file) return "";
    file.write(reinterpret_cast<const char*>(data->getDecryptedData()), data->getDecryptedSize());
    if (!file) return "";
    return out;
}

} // namespace zuvo
