import type { UserEvent } from '@testing-library/user-event';

// Puts `text` into a field as one paste: typing it key by key adds nothing but time to most tests.
export async function fill(user: UserEvent, field: Element, text: string): Promise<void> {
  await user.click(field);
  await user.paste(text);
}
