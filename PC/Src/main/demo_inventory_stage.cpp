/*
 * Keeps a strip of pictures and tooltips in step with the global inventory model. Nothing notifies
 * the stage of a change: each frame compares the slots on show with the model and rebuilds the
 * whole strip on a difference, before the scene is drawn. The click text is a separate node that
 * lives through the rebuilds.
 */
#include "demo_inventory_stage.h"

#include "CorvelModel/inventory_model.h"
#include "demo_texts.h"
#include "engine/render_system.h"
#include "engine/render_wnd.h"
#include "engine/scene_object2d.h"
#include "engine/scene_ortho.h"
#include "engine/scene_text.h"
#include "engine/texture.h"
#include "engine/texture_man.h"

DemoInventoryStage::DemoInventoryStage(RenderWnd& window)
    : scene_(new Scene2d(window, "inventory", true))
{
    clickText_ = SceneText::create(scene_.get(), Name<SceneNode>("click_text"));
    clickText_->setFont(demoFont("click"));
    clickText_->setWidth(300.0f);
    clickText_->setPosition(40.0f, 240.0f, -10.0f);
    scene_->getRoot()->attachChild(clickText_);
    window.attachInputHandler(this, false);
}

DemoInventoryStage::~DemoInventoryStage() = default;

void DemoInventoryStage::onLeftButtonDown(RenderWnd&, uint32_t, uint32_t)
{
    // The text is asked for anew on each press, which is what moves the cycle on.
    clickText_->setText(demoString("demo/click"), demoColour("click"));
}

void DemoInventoryStage::clearStrip()
{
    // Slots hold plain pointers, so the nodes are destroyed before the list that refers to them is
    // emptied.
    for (Slot& slot : slots_) {
        slot.picture->destroy();
        slot.text->destroy();
    }
    slots_.clear();
}

void DemoInventoryStage::updateStrip()
{
    const int32_t count = TInventoryModel::GetVisibleItemsQuantity();
    // takeChange stands first, so it is called every frame, whether or not the counts agree.
    bool same = !strings_.takeChange() && static_cast<int32_t>(slots_.size()) == count;
    for (int32_t i = 0; same && i < count; ++i) {
        // Names are compared slot by slot, so two items that swap places also cause a rebuild.
        const TInventoryItemModel* item = TInventoryModel::GetInventoryItem(i);
        same = item && slots_[size_t(i)].item == item->GetName();
    }
    if (same)
        return;
    clearStrip();
    for (int32_t i = 0; i < count; ++i) {
        const TInventoryItemModel* item = TInventoryModel::GetInventoryItem(i);
        if (!item)
            continue;
        Slot slot;
        slot.item = item->GetName();
        // Placed by the slots made so far, not by i, so a skipped item leaves no hole; the third
        // slot starts at 560 + 2 * 150 = 860.
        const float left = kStripLeft + kSlotStep * float(slots_.size());
        slot.picture = SceneObject2d::create(scene_.get(), Name<SceneNode>(slot.item + "_slot"));
        // Without a picture the node stays untextured, but the slot and its tooltip are still
        // made.
        if (Texture* picture = TextureMan::instance()->loadResource(item->GetTexture())) {
            IntrusivePtr<TextureInst> inst(picture->createInst());
            slot.picture->setTexture(inst.get());
        }
        slot.picture->setPosition(left, kStripTop, -10.0f);
        scene_->getRoot()->attachChild(slot.picture);
        slot.text = SceneText::create(scene_.get(), Name<SceneNode>(slot.item + "_tooltip"));
        slot.text->setFont(demoFont("tooltip"));
        slot.text->setText(demoString(item->GetTooltip()), demoColour("tooltip"));
        // 76 wide from 70 in, so the tooltip ends at 146, 4 short of the next slot.
        slot.text->setWidth(kSlotStep - 74.0f);
        slot.text->setPosition(left + 70.0f, kStripTop + 12.0f, -10.0f);
        scene_->getRoot()->attachChild(slot.text);
        slots_.push_back(slot);
    }
}

void DemoInventoryStage::render()
{
    updateStrip();
    // Zero time: the scene is brought up to date but nothing in it advances.
    scene_->update(0.0);
    RenderSystem::instance()->clear(kClearDepth, 0, 1.0f);
    scene_->render();
}
