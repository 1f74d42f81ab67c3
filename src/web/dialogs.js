// The one-line dialog the computation asks in, and the message box it and
// the commands tell in: each shown modal, answered through a promise. Part of
// the page's closure (page.js says how the files are put together).

const box = $('InputBox'), boxText = $('InputBoxText');
let answerBox = null;

// A phone shows its number keys for a number.
function ask(prompt, suggested, number) {
  $('InputBoxPrompt').textContent = prompt;
  boxText.inputMode = number ? 'decimal' : 'text';
  boxText.value = suggested;
  box.showModal();
  boxText.focus();
  boxText.select();
  return new Promise((resolve) => {
    answerBox = (reply) => {
      answerBox = null;
      box.close();
      resolve(reply);
    };
  });
}
boxText.addEventListener('keydown', (e) => {
  // Enter that ends an input method's composition only ends the composition.
  if (e.key !== 'Enter' || e.isComposing || e.keyCode === 229) return;
  e.preventDefault();
  if (answerBox) answerBox(boxText.value);
});
$('InputBoxOk').addEventListener('click', () => answerBox && answerBox(boxText.value));
$('InputBoxCancel').addEventListener('click', () => answerBox && answerBox(''));
box.addEventListener('keydown', (e) => {
  if (e.key === 'Escape' && !e.isComposing) {
    e.preventDefault();
    if (answerBox) answerBox('');
  }
});
box.addEventListener('cancel', (e) => {
  e.preventDefault();
  if (answerBox) answerBox('');
});

const messageBox = $('MessageBox');
let closeMessage = null;
function tell(kind, text) {
  showWrites();
  messageBox.className = kind === FAULT ? 'fault' : kind === WARNING ? 'warning' : 'information';
  $('MessageText').textContent = text;
  messageBox.setAttribute('role', kind === INFORMATION ? 'dialog' : 'alertdialog');
  messageBox.showModal();
  $('MessageOk').focus();
  return new Promise((resolve) => {
    closeMessage = () => {
      closeMessage = null;
      messageBox.close();
      resolve();
    };
  });
}
$('MessageOk').addEventListener('click', () => closeMessage && closeMessage());
messageBox.addEventListener('cancel', (e) => {
  e.preventDefault();
  if (closeMessage) closeMessage();
});
