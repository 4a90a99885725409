import { useNavigate } from 'react-router';
import { ChevronLeftIcon } from '../components/icons/newsIcons';

// One step back in the page's history.
export function ReturnButton() {
  const navigate = useNavigate();
  return (
    <button type="button" className="news-return" onClick={() => void navigate(-1)}>
      <ChevronLeftIcon /> RETURN
    </button>
  );
}
