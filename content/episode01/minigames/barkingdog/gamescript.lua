-- The barking-dog puzzle's script: the first close of its reward box
-- marks the dog found and takes the player on to the cellar.
---barkingDog
function onEnter(value)
  dogFinished = false
  ShowLogWarning('barking_dog onEnter')
end
function onFinish(value)
  if dogFinished then return end
  dogFinished = true
  ResetLastMessageBoxResult()
  SetParameter('dog_found', 'yes')
  ShowLogWarning('barking_dog onFinish')
  GoToLocationByName('cellar')
end
