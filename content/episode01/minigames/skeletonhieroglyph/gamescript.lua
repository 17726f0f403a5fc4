-- The tomb's code lock.  The first close of its reward box opens the lid,
-- whose passage leads the player back up to the hall.
---skeletonHieroglyph
function onEnter(value)
  tombFinished = false
  ShowLogWarning('skeleton_hieroglyph onEnter')
end
function onFinish(value)
  if tombFinished then return end
  tombFinished = true
  ResetLastMessageBoxResult()
  SetParameter('tomb_opened', 'yes')
  ShowLogWarning('skeleton_hieroglyph onFinish')
  GoToLocationByName('hall')
end
