import { openDialog } from '../dialogs/dialogStore';
import { RegisterDialog, WANTS_SIGN_IN } from './RegisterDialog';
import { SignInDialog, WANTS_REGISTRATION } from './SignInDialog';

// Sign-in, with the way to registration and back; any other ending of either dialog ends the flow.
export async function openSignIn(): Promise<void> {
  for (;;) {
    if ((await openDialog(SignInDialog)) !== WANTS_REGISTRATION) return;
    if ((await openDialog(RegisterDialog)) !== WANTS_SIGN_IN) return;
  }
}
